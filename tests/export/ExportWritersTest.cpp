#include "export/AnsiExport.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Navy = qRgb(0, 0, 127);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

ExportCell Cell(char32_t c, QRgb fore = Black, QRgb back = White) {
    ExportCell cell;
    cell.character = c;
    cell.fore = fore;
    cell.back = back;
    return cell;
}

ExportCell Styled(char32_t c, bool bold, bool italic, bool underline, bool strike) {
    ExportCell cell = Cell(c, Red, Navy);
    cell.bold = bold;
    cell.italic = italic;
    cell.underline = underline;
    cell.strike = strike;
    return cell;
}

// A wide character: its cell and the one it covers.
void AddWide(std::vector<ExportCell>& row, char32_t c) {
    ExportCell cell = Cell(c, Red, Navy);
    cell.width = 2;
    row.push_back(cell);
    cell.width = 0;
    row.push_back(cell);
}

ExportCell Unwritten() {
    ExportCell cell;
    cell.written = false;
    return cell;
}

// Row 0: «<a&b>» plain, then «i» italic, «s» struck, «B» bold and underlined and struck, all red
// on navy, then a wide character and an unwritten tail. Row 1: a control character between two
// letters, and a cell that was never written in the middle.
ExportGrid HandGrid() {
    ExportGrid grid;
    grid.rows.resize(2);
    auto& first = grid.rows[0];
    for (const char32_t c : std::u32string(U"<a&b>"))
        first.push_back(Cell(c));
    first.push_back(Styled(U'i', false, true, false, false));
    first.push_back(Styled(U's', false, false, false, true));
    first.push_back(Styled(U'B', true, false, true, true));
    AddWide(first, U'\u5B57');
    first.push_back(Unwritten());
    first.push_back(Unwritten());
    auto& second = grid.rows[1];
    second.push_back(Cell(U'x'));
    second.push_back(Cell(U'\a'));
    second.push_back(Unwritten());
    second.push_back(Cell(U'y'));
    return grid;
}

TEST(HtmlExport, RunsOfEqualLookAreStyledSpansAndTextIsEscaped) {
    const std::string html = HtmlFromGrid(HandGrid(), "a <b> & \"c\"");
    const std::string expected =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>a &lt;b&gt; &amp; &quot;c&quot;</title>\n"
        "<style>pre span{display:inline-block;height:17px;margin-bottom:-1px;vertical-align:top}"
        "</style>\n</head>\n"
        "<body style=\"background-color:#ffffff\">\n"
        "<pre style=\"font-family:'DejaVu Sans Mono',monospace;font-size:13px;line-height:16px;"
        "color:#000000;background-color:#ffffff\">\n"
        "<span style=\"color:#000000;background-color:#ffffff\">&lt;a&amp;b&gt;</span>"
        "<span style=\"color:#ff0000;background-color:#00007f;font-style:italic\">i</span>"
        "<span style=\"color:#ff0000;background-color:#00007f;text-decoration:line-through\">"
        "s</span>"
        "<span style=\"color:#ff0000;background-color:#00007f;font-weight:bold;"
        "text-decoration:underline line-through\">B</span>"
        "<span style=\"color:#ff0000;background-color:#00007f\">\xE5\xAD\x97</span>\n"
        "<span style=\"color:#000000;background-color:#ffffff\">x\xEF\xBF\xBD y</span>\n"
        "</pre>\n</body>\n</html>\n";
    EXPECT_EQ(html, expected);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
}

TEST(AnsiExport, EachRunSetsEveryAttributeAndEachRowEndsWithAReset) {
    const std::string expected =
        "\x1b[0;38;2;0;0;0;48;2;255;255;255m<a&b>"
        "\x1b[0;38;2;255;0;0;48;2;0;0;127;3mi"
        "\x1b[0;38;2;255;0;0;48;2;0;0;127;9ms"
        "\x1b[0;38;2;255;0;0;48;2;0;0;127;1;4;9mB"
        "\x1b[0;38;2;255;0;0;48;2;0;0;127m\xE5\xAD\x97\x1b[0m\n"
        // A control character would act on the terminal: it shows as U+FFFD. The unwritten cell
        // in the middle is a blank like the console's.
        "\x1b[0;38;2;0;0;0;48;2;255;255;255mx\xEF\xBF\xBD y\x1b[0m\n";
    EXPECT_EQ(AnsiFromGrid(HandGrid()), expected);
}

TEST(AnsiExport, AnEmptyRowIsAResetAlone) {
    ExportGrid grid;
    grid.rows.resize(2);
    grid.rows[1].push_back(Unwritten());
    EXPECT_EQ(AnsiFromGrid(grid), "\x1b[0m\n\x1b[0m\n");
}

ExportFace TestFace() {
    ExportFace face;
    face.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    face.font.setPixelSize(13);
    face.cellWidth = 8;
    face.cellHeight = 16;
    face.baseline = 12;
    return face;
}

// The share of a rectangle's pixels that are exactly the colour.
double ShareOf(const QImage& image, const QRect& rect, QRgb color) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) == color ? 1 : 0;
    return static_cast<double>(count) / (rect.width() * rect.height());
}

TEST(PngExport, CellsArePaintedOnTheGridAtEitherScale) {
    const ExportGrid grid = HandGrid();
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QImage image = ImageFromGrid(grid, TestFace(), scale, false);
        ASSERT_EQ(image.size(), QSize(12 * 8 * scale, 2 * 16 * scale));
        const auto cell = [scale](int col, int row, int cols = 1) {
            return QRect(col * 8 * scale, row * 16 * scale, cols * 8 * scale, 16 * scale);
        };
        // The wide character's two cells are navy behind its glyph, not white.
        EXPECT_GT(ShareOf(image, cell(8, 0, 2), qRgb(0, 0, 127) | 0xFF000000), 0.4);
        // Unwritten cells read as the console's blank: white.
        EXPECT_EQ(ShareOf(image, cell(10, 0, 2), White), 1.0);
        // Underline and strikethrough are full-width lines of the text's colour in «B», and the
        // plain «i» cell's strike height holds no such line.
        const QRect b = cell(7, 0);
        int fullRedRows = 0;
        for (int y = b.top(); y <= b.bottom(); ++y)
            fullRedRows += ShareOf(image, QRect(b.left(), y, b.width(), 1), Red) == 1.0 ? 1 : 0;
        EXPECT_GE(fullRedRows, 2 * scale);
        EXPECT_GT(ShareOf(image, cell(5, 0), Red), 0.0);
    }
}

TEST(PngExport, TheArtAloneLeavesUnwrittenCellsTransparent) {
    const QImage image = ImageFromGrid(HandGrid(), TestFace(), 1, true);
    EXPECT_EQ(qAlpha(image.pixel(10 * 8 + 3, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2 * 8 + 3, 16 + 5)), 0);
    EXPECT_EQ(image.pixel(5 * 8 + 1, 1), Navy | 0xFF000000);
    const QImage decoded = QImage::fromData(QByteArray::fromStdString(PngBytes(image)), "PNG");
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), image);
}

// Drawing and compressing a picture have no steps of their own: a stop asked meanwhile ends them.
TEST(PngExport, AStopEndsTheDrawingAndTheCompression) {
    WorkProgress stopped;
    stopped.Stop();
    EXPECT_THROW(ImageFromGrid(HandGrid(), TestFace(), 1, false, &stopped), WorkStopped);
    const QImage image = ImageFromGrid(HandGrid(), TestFace(), 1, false);
    EXPECT_THROW(PngBytes(image, &stopped), WorkStopped);
    EXPECT_FALSE(PngBytes(image).empty());
}

} // namespace
