#include "tests/e2e/Journey.h"
#include "tests/support/ConsoleCells.h"

#include <QFile>
#include <fstream>

using Utf8Journey = Journey;

namespace {

const std::string Block = "\xE2\x96\x88";

std::string Repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

// A UTF-8 art file of blocks and colours: the editor shows it, the preview fills the block
// cells with the code's colour edge to edge, a block from the map goes in, and the file saved as
// ".mcp", opened and saved again comes back byte for byte.
TEST_F(Utf8Journey, ArtOfBlocksShowsSeamlessTakesABlockFromTheMapAndSavesBackUnchanged) {
    const QString art = InWorkDir(QStringLiteral("art.col"));
    std::ofstream(art.toStdString(), std::ios::binary)
        << "\x03"
           "4,1"
        << Repeated(Block, 8)
        << " \x03"
           "9,1\xE2\x96\x93\xE2\x96\x92\xE2\x96\x91\r\n"
        << "\x03"
           "4,1"
        << Repeated(Block, 8)
        << " \x03"
           "11,1\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\r\n";
    ASSERT_TRUE(AnswerFileDialog("Open", art));
    // Row 0 and row 1, cells 9 to 16: every pixel red, the seam between the rows included. Right
    // after the file dialog closes the window may not take the first click.
    ASSERT_TRUE(PressUntil("Show", [&] {
        return harness.Screenshot().pixelColor(At(ConsoleCellX(10), ConsoleFirstRowY)) ==
               QColor(255, 0, 0);
    }));
    const QImage shot = harness.Screenshot();
    // The red runs from the first row's top down through both rows: a seam would end it early.
    const auto red = [&](int x, int y) { return shot.pixelColor(At(x, y)) == QColor(255, 0, 0); };
    int top = ConsoleFirstRowY;
    while (top > ConsoleTop - 2 && red(ConsoleCellX(12), top - 1))
        --top;
    int height = 0;
    while (red(ConsoleCellX(12), top + height))
        ++height;
    EXPECT_GE(height, 2 * 13);
    int notRed = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = ConsoleCellX(9); x < ConsoleCellX(17); ++x)
            notRed += !red(x, y);
    EXPECT_EQ(notRed, 0);
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("utf8-art.png"));

    // The map's art page, then the full block (the ninth button of its first row).
    FocusEditor();
    Press("Chr");
    const QString map = harness.WaitForWindow(QStringLiteral("Tintrow Character's"));
    ASSERT_FALSE(map.isEmpty());
    const QRect mapFrame = harness.WindowGeometry(map);
    const QPoint mapClient(mapFrame.left(), mapFrame.bottom() + 1 - 225);
    harness.ClickAt(mapClient + QPoint(552 + 37, 48 + 12));
    harness.ClickAt(mapClient + QPoint(16 + 16 * 8 + 8, 16 + 12));

    const QString mcp = InWorkDir(QStringLiteral("art.mcp"));
    ASSERT_TRUE(AnswerFileDialog("Save", mcp));
    const std::string first = WaitForFile(mcp);
    EXPECT_EQ(Count(first, Block), 17u) << first;
    // The spaces went out as UTF-8 no-break spaces, never as a lone byte 160.
    EXPECT_EQ(Count(first, "\xC2\xA0"), Count(first, "\xA0"));
    ASSERT_TRUE(AnswerFileDialog("Open", mcp));
    const QString again = InWorkDir(QStringLiteral("again.mcp"));
    ASSERT_TRUE(AnswerFileDialog("Save", again));
    EXPECT_EQ(WaitForFile(again), first);
}
