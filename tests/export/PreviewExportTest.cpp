#include "console/ColorConsole.h"
#include "export/AnsiExport.h"
#include "export/ExportCommand.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"
#include "export/PreviewRenderer.h"
#include "model/LineListDocument.h"
#include "platform/Cp1252.h"
#include "preview/PopupPreview.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/UnrepeatedLines.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <vterm.h>

namespace {

// Every code of the Classic rules, and the bytes the Modern rules read as codes (reset 15, hex
// colour 4, monospace 17, reverse 22, italic 29, strikethrough 30), which the Classic preview
// drops; a placeholder, characters that need escaping, and a line long enough to wrap.
const std::string SmallPopup = "\x03"
                               "4,1Hi $1 \x02"
                               "bold\x02 \x1funder\x1f \x03"
                               "12,8<b>&\r\n"
                               "\x0f"
                               "reset \x04"
                               "ff0000hex \x11mono\x11 \x16rev\x16 \x1dital\x1d \x1estrike\x1e "
                               "\x03"
                               "99,3x\xe9\xa0"
                               "end\r\n"
                               "\x03"
                               "3,4" +
                               std::string(90, '#') +
                               "\r\n"
                               "\r\n";

PreviewClock FixedClock() {
    PreviewClock clock;
    clock.now = [] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); };
    clock.locale = QLocale::c();
    return clock;
}

std::string GoldenPath(const std::string& name) {
    return std::string(TINTROW_EXPORT_GOLDEN) + "/" + name;
}

// Golden files are written afresh with TINTROW_UPDATE_GOLDEN=1, to be looked at before they
// are committed.
void CompareWithGolden(const std::string& name, const std::string& bytes) {
    QFile file(QString::fromStdString(GoldenPath(name)));
    if (qEnvironmentVariableIsSet("TINTROW_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    if (name.ends_with(".png")) {
        const QImage expected = QImage::fromData(file.readAll(), "PNG");
        const QImage actual = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
        EXPECT_EQ(actual.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32))
            << name;
    } else {
        EXPECT_EQ(bytes, file.readAll().toStdString()) << name;
    }
}

TEST(PreviewExport, EachFormatMatchesItsGoldenFile) {
    PreviewRenderer renderer;
    LineListDocument document;
    document.SetText(SmallPopup);
    const Identity identity = SampleIdentity();
    struct Case {
        const char* golden;
        ExportChoice::Format format;
        int scale;
        bool bare;
    } cases[] = {
        {"popup.html", ExportChoice::Format::Html, 1, false},
        {"popup-bare.html", ExportChoice::Format::Html, 1, true},
        {"popup.ans", ExportChoice::Format::Ansi, 1, false},
        {"popup-bare.ans", ExportChoice::Format::Ansi, 1, true},
        {"popup.png", ExportChoice::Format::Png, 1, false},
        {"popup-bare-2x.png", ExportChoice::Format::Png, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        RenderOptions options;
        options.cols = 80;
        ExportChoice choice;
        choice.format = c.format;
        choice.scale = c.scale;
        choice.bare = c.bare;
        CompareWithGolden(
            c.golden, ExportPreview(renderer, document, identity, choice, options, "popup").bytes);
    }
}

// Every line of the file, past a popup's end too, whatever the document is played as.
TEST(PreviewExport, TheArtAloneHasOneRowPerLineEndingAtItsLastCell) {
    PreviewRenderer renderer;
    LineListDocument document;
    document.SetText("ab\r\n\x03"
                     "4,1" +
                     std::string(200, 'x') + "\r\n\x02\r\n\r\nleft out");
    RenderOptions options;
    options.bare = true;
    const ExportGrid grid = renderer.Render(document, SampleIdentity(), options);
    ASSERT_EQ(grid.rows.size(), 5u);
    EXPECT_EQ(grid.rows[0].size(), 2u);
    EXPECT_EQ(grid.rows[0][0].character, U'a');
    EXPECT_EQ(grid.rows[1].size(), 200u);
    EXPECT_EQ(grid.rows[1][199].back, qRgb(0, 0, 0));
    EXPECT_TRUE(grid.rows[2].empty());
    EXPECT_TRUE(grid.rows[3].empty());
    // An empty line holds no storage: art may have a million of them.
    EXPECT_EQ(grid.rows[2].capacity(), 0u);
    EXPECT_EQ(grid.rows[3].capacity(), 0u);
    EXPECT_EQ(grid.rows[4].size(), 8u);
    EXPECT_TRUE(renderer.LeftOut().empty());
    // As a channel shows it: the prefix, and the long line wrapped at the preview's width.
    options.bare = false;
    const ExportGrid channel = renderer.Render(document, SampleIdentity(), options);
    ASSERT_EQ(channel.rows.size(), 1u + 3u + 1u);
    EXPECT_EQ(channel.rows[0][0].character, U'<');
    // Each row ends at its last written cell, within the channel's width.
    EXPECT_EQ(channel.Columns(), 80);
    EXPECT_EQ(WrittenLength(channel.rows[0]), static_cast<int>(channel.rows[0].size()));
    EXPECT_LT(channel.rows[0].size(), 80u);
    // As a channel shows art: past the empty lines too.
    document.SetKind(DocumentKind::Art);
    const ExportGrid art = renderer.Render(document, SampleIdentity(), options);
    ASSERT_EQ(art.rows.size(), 1u + 3u + 1u + 1u + 1u);
    EXPECT_EQ(art.rows.back()[8].character, U'l');
}

TEST(PreviewExport, DragShowIsExportedBlackOnWhite) {
    PreviewRenderer renderer;
    LineListDocument document;
    document.SetText("\x03"
                     "4,1x\x02y\r\n");
    RenderOptions options;
    options.monochrome = true;
    const ExportGrid grid = renderer.Render(document, SampleIdentity(), options);
    const ExportCell& x = grid.rows[0][8];
    EXPECT_EQ(x.character, U'x');
    EXPECT_EQ(x.fore, qRgb(0, 0, 0));
    EXPECT_EQ(x.back, qRgb(255, 255, 255));
    EXPECT_TRUE(grid.rows[0][9].bold);
}

// Every export shows the Modern rules' default colours where the preview does: on the cells,
// on the blanks past a line, and on the page or picture around the rows.
TEST(PreviewExport, TheDefaultColoursReachEveryExport) {
    PreviewRenderer renderer;
    LineListDocument document;
    document.SetText("a\x03"
                     "4b\x0f"
                     "c\r\nd");
    RenderOptions options;
    options.rules = PreviewRules::Modern;
    options.defaults = LightGreyOnBlack;
    const QRgb grey = qRgb(192, 192, 192), black = qRgb(0, 0, 0);
    for (const bool bare : {false, true}) {
        SCOPED_TRACE(bare ? "the art alone" : "as a channel shows it");
        options.bare = bare;
        const ExportGrid grid = renderer.Render(document, SampleIdentity(), options);
        const std::vector<ExportCell>& row = grid.rows[0];
        const std::size_t a = bare ? 0 : 8;
        EXPECT_EQ(row[a].fore, grey);
        EXPECT_EQ(row[a].back, black);
        EXPECT_EQ(row[a + 1].fore, qRgb(255, 0, 0));
        EXPECT_EQ(row[a + 1].back, black);
        EXPECT_EQ(row[a + 2].fore, grey);
        EXPECT_EQ(grid.rows[1][a].back, black);
        EXPECT_EQ(grid.blankFore, grey);
        EXPECT_EQ(grid.blankBack, black);
        const std::string html = HtmlFromGrid(grid, "t");
        EXPECT_NE(html.find("<body style=\"background-color:#000000\">"), std::string::npos);
        EXPECT_NE(html.find("color:#c0c0c0;background-color:#000000\">\n"), std::string::npos);
        EXPECT_EQ(html.find("#ffffff"), std::string::npos);
        EXPECT_EQ(AnsiFromGrid(grid).find("48;2;255;255;255"), std::string::npos);
    }
    // As a channel shows it, the picture is the preview's pane: blanks past a line are the
    // default background too.
    options.bare = false;
    const ExportGrid grid = renderer.Render(document, SampleIdentity(), options);
    EXPECT_LT(grid.rows[0].size(), 40u);
    const QImage picture = ImageFromGrid(grid, renderer.Face(), 1, false);
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1), black);
    // The Classic rules keep their own black on white.
    options.rules = PreviewRules::Classic;
    const ExportGrid classic = renderer.Render(document, SampleIdentity(), options);
    EXPECT_EQ(classic.rows[0][8].back, qRgb(255, 255, 255));
    EXPECT_EQ(classic.blankBack, qRgb(255, 255, 255));
}

// The exports carry the rules asked for and the document's encoding: styles of the Modern
// rules, and characters that take two cells or carry marks.
TEST(PreviewExport, ModernRulesAndUtf8Characters) {
    PreviewRenderer renderer;
    LineListDocument document;
    document.SetText("\x1D"
                     "i\x1D\x16r\x16\x1E"
                     "s\x1E\xE2\x96\x88\xE6\xBC\xA2"
                     "e\xCC\x81\r\n");
    document.SetEncoding(TextEncoding::Utf8);
    RenderOptions options;
    options.rules = PreviewRules::Modern;
    const std::vector<ExportCell> row =
        renderer.Render(document, SampleIdentity(), options).rows[0];
    ASSERT_GE(row.size(), 15u);
    EXPECT_EQ(row[8].character, U'i');
    EXPECT_TRUE(row[8].italic);
    EXPECT_EQ(row[9].character, U'r');
    EXPECT_EQ(row[9].fore, qRgb(255, 255, 255));
    EXPECT_EQ(row[9].back, qRgb(0, 0, 0));
    EXPECT_TRUE(row[10].strike);
    EXPECT_EQ(row[11].character, U'\u2588');
    EXPECT_EQ(row[12].character, U'\u6F22');
    EXPECT_EQ(row[12].width, 2);
    EXPECT_EQ(row[13].width, 0);
    EXPECT_EQ(row[14].character, U'e');
    EXPECT_EQ(row[14].marks, U"\u0301");
    std::string shown;
    for (const ExportCell& cell : row)
        if (cell.width != 0)
            AppendShownCell(shown, cell);
    EXPECT_TRUE(shown.starts_with("<Alpha> irs\xE2\x96\x88\xE6\xBC\xA2"
                                  "e\xCC\x81"));
}

// Byte 127 and the C1 controls are text, not broken bytes: in either encoding and under either
// rules the preview keeps each in one cell, and the exports write the box the preview shows for
// it. Their neighbours stay as they are.
TEST(PreviewExport, Byte127AndC1ControlsShowAsOneBoxInEitherEncoding) {
    const std::string box = "\xE2\x96\xAF";
    const struct {
        TextEncoding encoding;
        std::string bytes;
        char32_t cell;
        std::string shown;
    } cases[] = {
        {TextEncoding::Windows1252, "\x7F", U'\x7F', box},
        {TextEncoding::Windows1252, "\x81", U'\u0081', box},
        {TextEncoding::Windows1252, "\x9F", U'\u0178', "\xC5\xB8"},
        {TextEncoding::Windows1252, "\xA0", U'\u00A0', "\xC2\xA0"},
        {TextEncoding::Windows1252, "\xC2", U'\u00C2', "\xC3\x82"},
        {TextEncoding::Utf8, "\x7F", U'\x7F', box},
        {TextEncoding::Utf8, "\xC2\x80", U'\u0080', box},
        {TextEncoding::Utf8, "\xC2\x9F", U'\u009F', box},
        {TextEncoding::Utf8, "\xC2\xA0", U'\u00A0', "\xC2\xA0"},
        {TextEncoding::Utf8, "\xC2", U'\uFFFD', "\xEF\xBF\xBD"},
    };
    PreviewRenderer renderer;
    for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "rules " << static_cast<int>(rules) << " encoding "
                                            << static_cast<int>(c.encoding) << " cell "
                                            << static_cast<std::uint32_t>(c.cell));
            LineListDocument document;
            document.SetEncoding(c.encoding);
            document.SetText("a" + c.bytes + "b\r\n");
            RenderOptions options;
            options.rules = rules;
            options.bare = true;
            const std::vector<ExportCell> row =
                renderer.Render(document, SampleIdentity(), options).rows[0];
            ASSERT_EQ(row.size(), 3u);
            EXPECT_EQ(row[1].character, c.cell);
            EXPECT_EQ(row[1].width, 1);
            std::string shown;
            for (const ExportCell& cell : row)
                AppendShownCell(shown, cell);
            EXPECT_EQ(shown, "a" + c.shown + "b");
        }
    }
}

// What a terminal shows of the ANSI export is what the preview's console holds, cell by cell.
TEST(PreviewExport, ATerminalShowsTheAnsiExportAsThePreviewsConsole) {
    TColorConsole console;
    console.SetOptions(console.Options().With(coStdOutput));
    console.SetCols(80);
    console.SetRows(60);
    PopupPreview preview(console);
    LineListDocument document;
    document.SetText(SmallPopup);
    PopupLineArray lines;
    preview.Show(document, SampleIdentity(), lines, false, FixedClock());
    const int rows = console.CursorRow();

    PreviewRenderer renderer;
    RenderOptions options;
    const std::string ansi =
        AnsiFromGrid(renderer.Render(document, SampleIdentity(), options, FixedClock()));

    VTerm* vt = vterm_new(rows + 1, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    // A terminal's line discipline turns each line feed into CR LF; new-line mode does the same.
    const std::string newLineMode = "\x1b[20h";
    vterm_input_write(vt, newLineMode.data(), newLineMode.size());
    vterm_input_write(vt, ansi.data(), ansi.size());
    int compared = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 80; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const TAttr& attr = *console.Attrs().GetAttr(console.AttrCellAt(col, row));
            const char32_t character =
                cp1252::ToChar(static_cast<unsigned char>(console.CellAt(col, row))).unicode();
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
            if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
                // Past a row's end: the console holds its blank there.
                EXPECT_EQ(character, U' ');
                EXPECT_EQ(attr.BkColor(), White);
                continue;
            }
            EXPECT_EQ(cell.chars[0], character);
            ASSERT_TRUE(VTERM_COLOR_IS_RGB(&cell.fg));
            EXPECT_EQ(MakeColor(cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue),
                      attr.Color());
            EXPECT_EQ(MakeColor(cell.bg.rgb.red, cell.bg.rgb.green, cell.bg.rgb.blue),
                      attr.BkColor());
            EXPECT_EQ(cell.attrs.bold != 0, attr.Bold());
            EXPECT_EQ(cell.attrs.underline != 0, attr.Underline());
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
    vterm_free(vt);
}

} // namespace

namespace {

// The picture is the console's own pixels: the preview shown in a console as large as the
// popup, grabbed, against the export of the same popup.
TEST(PreviewExport, ThePictureIsWhatTheConsoleShows) {
    TColorConsole console;
    console.SetOptions({coStdOutput});
    console.SetCols(80);
    console.SetRows(5);
    PopupPreview preview(console);
    LineListDocument document;
    document.SetText(SmallPopup);
    PopupLineArray lines;
    preview.Show(document, SampleIdentity(), lines, false, FixedClock());
    console.resize(console.CellWidth() * 80 + 200, console.CellHeight() * 5 + 200);
    const QImage shown =
        console.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);

    PreviewRenderer renderer;
    const ExportGrid grid = renderer.Render(document, SampleIdentity(), {}, FixedClock());
    const QImage picture = ImageFromGrid(grid, renderer.Face(), 1, false);
    ASSERT_LE(picture.height(), shown.height());
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differing += picture.pixel(x, y) != shown.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "of " << picture.width() * picture.height();
}

} // namespace

namespace {

long long CellsHolding(const ExportGrid& grid, char32_t character) {
    long long n = 0;
    for (const auto& row : grid.rows)
        n += std::count_if(row.begin(), row.end(),
                           [&](const ExportCell& cell) { return cell.character == character; });
    return n;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// Every character of a long line is in every export; a picture says what it cannot hold.
TEST(PreviewExport, LongLinesAreExportedWholeAndAPictureSaysWhatItCannotHold) {
    const struct {
        TextEncoding encoding;
        std::string piece;
        char32_t character;
        int count;
        const char* pictureLeftOut;
    } cases[] = {
        {TextEncoding::Windows1252, "x", U'x', 203082,
         "a picture holds at most 1,000,000 pixels a side and 134,217,728 in all, so it leaves out "
         "the columns after 125,000 of 203,082"},
        {TextEncoding::Utf8, "\xE2\x96\x88", U'\u2588', 1600, ""},
    };
    PreviewRenderer renderer;
    for (const auto& c : cases) {
        LineListDocument document;
        document.SetText("\x03"
                         "4,1" +
                         Repeated(c.piece, c.count) + "\r\nend\r\n");
        document.SetEncoding(c.encoding);
        for (const bool bare : {false, true}) {
            RenderOptions options;
            options.bare = bare;
            EXPECT_EQ(
                CellsHolding(renderer.Render(document, SampleIdentity(), options), c.character),
                c.count)
                << c.count << (bare ? " bare" : " wrapped");
            EXPECT_EQ(renderer.LeftOut(), "");
        }
        ExportChoice choice;
        choice.format = ExportChoice::Format::Ansi;
        const std::string ansi =
            ExportPreview(renderer, document, SampleIdentity(), choice, {}, "long").bytes;
        std::size_t shown = 0;
        for (std::size_t at = ansi.find(c.piece); at != std::string::npos;
             at = ansi.find(c.piece, at + c.piece.size()))
            ++shown;
        EXPECT_EQ(shown, static_cast<std::size_t>(c.count));
        choice.format = ExportChoice::Format::Png;
        choice.bare = true;
        const ExportedPreview picture =
            ExportPreview(renderer, document, SampleIdentity(), choice, {}, "long");
        EXPECT_EQ(picture.leftOut, c.pictureLeftOut);
        const QImage image = QImage::fromData(QByteArray::fromStdString(picture.bytes), "PNG");
        EXPECT_EQ(image.width(), std::min(c.count * renderer.Face().cellWidth,
                                          PictureSideLimit / renderer.Face().cellWidth *
                                              renderer.Face().cellWidth));
    }
}

// Past the cell limit an export holds the lines before it, and says so.
TEST(PreviewExport, ArtBeyondTheCellLimitIsCutBetweenLinesWithAWord) {
    LineListDocument document;
    const std::string text = UnrepeatedLines(PopupLineCapacity, 100000);
    document.SetText(text);
    PreviewRenderer renderer;
    for (const bool bare : {false, true}) {
        RenderOptions options;
        options.bare = bare;
        const ExportGrid grid = renderer.Render(document, SampleIdentity(), options);
        const long long cells = CellsHolding(grid, U'x') + CellsHolding(grid, U'y');
        const auto shown = static_cast<int>(cells / 100000);
        EXPECT_EQ(cells, shown * 100000LL) << "whole lines only";
        EXPECT_GT(shown, 50);
        EXPECT_EQ(renderer.LeftOut(), "only the first " + std::to_string(shown) +
                                          " of 101 lines: the rest would take more than the "
                                          "8,388,608 character cells a preview holds");
    }
}

// An empty line of art holds no cell: the art alone takes a million of them, and a channel, which
// shows the nick before each, keeps that row once for all of them.
TEST(PreviewExport, EmptyLinesOfArtCostNothingAgainstTheCellLimit) {
    const struct {
        bool bare;
        int lines;
    } cases[] = {{true, 1000000}, {false, 1000000}};
    PreviewRenderer renderer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bare ? "the art alone" : "as a channel shows it");
        LineListDocument document;
        document.SetText(std::string(static_cast<std::size_t>(c.lines), '\n') + "x");
        document.SetKind(DocumentKind::Art);
        RenderOptions options;
        options.bare = c.bare;
        const ExportGrid grid = renderer.Render(document, SampleIdentity(), options);
        EXPECT_EQ(renderer.LeftOut(), "");
        ASSERT_EQ(grid.rows.size(), static_cast<std::size_t>(c.lines) + 1);
        EXPECT_EQ(grid.rows.back()[c.bare ? 0 : grid.rows.back().size() - 1].character, U'x');
    }
}
