#include "console/ColorConsole.h"
#include "model/ModernPalette.h"
#include "preview/PopupPreview.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"
#include "tests/support/TestText.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct ModernPreviewTest : ::testing::Test {
    ModernPreviewTest() {
        console.SetOptions({coAutoTracking, coCheckBreak, coLazyWrite, coStdOutput});
        console.SetRows(20);
        console.Reset();
        preview.SetRules(PreviewRules::Modern);
    }

    void Show(const char* text, bool monochrome = false) {
        preview.Show(StringDocument(CaretCodes(text)), identity, lines, monochrome);
    }
    std::string Row(int r) const { return Trimmed(console.RowText(r)); }
    const TAttr& At(int col, int row) const {
        return *console.Attrs().GetAttr(console.AttrCellAt(col, row));
    }
    void ExpectColours(int col, int row, ColorValue fore, ColorValue back) const {
        EXPECT_EQ(At(col, row).Color(), fore) << col << "," << row;
        EXPECT_EQ(At(col, row).BkColor(), back) << col << "," << row;
    }

    TColorConsole console;
    Identity identity = SampleIdentity();
    PopupLineArray lines;
    PopupPreview preview{console};
};

const ColorValue Red = ModernIndexToColor(4);
const ColorValue Navy = ModernIndexToColor(2);

} // namespace

// Every line starts plain, black on white, after the nick, and the popup ends at its first empty
// line, as under the classic rules.
TEST_F(ModernPreviewTest, EachLineStartsAfresh) {
    Show("^B^]^^^C4,2a^O\r\nb\r\n\r\nc");
    EXPECT_EQ(Row(0), "<Alpha> a");
    EXPECT_EQ(Row(1), "<Alpha> b");
    EXPECT_EQ(Row(2), "");
    const TAttr& a = At(8, 0);
    EXPECT_TRUE(a.Bold() && a.Italic() && a.StrikeOut() && !a.Underline());
    ExpectColours(8, 0, Red, Navy);
    const TAttr& b = At(8, 1);
    EXPECT_FALSE(b.Bold() || b.Italic() || b.StrikeOut() || b.Underline());
    ExpectColours(8, 1, Black, White);
    EXPECT_EQ(console.CursorRow(), 2);
    EXPECT_EQ(console.CursorCol(), 0);
    EXPECT_FALSE(console.Font().Italic());
}

TEST_F(ModernPreviewTest, ReverseSwapsWhatIsShownDefaultsIncluded) {
    Show("^Vd^C4e^C4,2f^Vg");
    ExpectColours(8, 0, White, Black);
    ExpectColours(9, 0, White, Red);
    ExpectColours(10, 0, Navy, Red);
    ExpectColours(11, 0, Red, Navy);
}

TEST_F(ModernPreviewTest, HexAndExtendedColoursAndTheDefault) {
    Show("^C52,88a^D102030,FFEEDDb^C99c^C4,99d");
    ExpectColours(8, 0, MakeColor(255, 0, 0), MakeColor(0, 0, 0));
    ExpectColours(9, 0, MakeColor(0x10, 0x20, 0x30), MakeColor(0xFF, 0xEE, 0xDD));
    ExpectColours(10, 0, Black, MakeColor(0xFF, 0xEE, 0xDD));
    ExpectColours(11, 0, Red, White);
}

// What a line shows where it names no colour, resets or names colour 99, under each choice of
// default colours: the nick, plain text, reset text, 99 on both, a colour on the default
// background, the default reversed, the next line, blanks past the line and the pane around them.
TEST_F(ModernPreviewTest, DefaultColoursAreWhatNoCodeAResetAnd99Show) {
    const DefaultColours custom{MakeColor(0x10, 0x20, 0x30), MakeColor(0xFF, 0xEE, 0xDD)};
    for (const DefaultColours& d : {BlackOnWhite, WhiteOnBlack, LightGreyOnBlack, custom}) {
        SCOPED_TRACE(DefaultColoursText(d));
        preview.SetDefaultColours(d);
        Show("a^C4,2b^Oc^C4,2^C99,99d^C4e^Vf\r\ng");
        ASSERT_EQ(Row(0), "<Alpha> abcdef");
        ExpectColours(0, 0, d.fore, d.back);
        ExpectColours(8, 0, d.fore, d.back);
        ExpectColours(9, 0, Red, Navy);
        ExpectColours(10, 0, d.fore, d.back);
        ExpectColours(11, 0, d.fore, d.back);
        ExpectColours(12, 0, Red, d.back);
        ExpectColours(13, 0, d.back, Red);
        ExpectColours(0, 1, d.fore, d.back);
        ExpectColours(8, 1, d.fore, d.back);
        EXPECT_EQ(At(40, 0).BkColor(), d.back);
        EXPECT_EQ(At(0, 5).BkColor(), d.back);
        EXPECT_EQ(console.Color(), d.back);
    }
}

// The Classic rules and Drag show keep black on white whatever the Modern rules' defaults.
TEST_F(ModernPreviewTest, ClassicAndDragShowKeepBlackOnWhiteUnderDarkDefaults) {
    preview.SetDefaultColours(WhiteOnBlack);
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic" : "drag show");
        preview.SetRules(classic ? PreviewRules::Classic : PreviewRules::Modern);
        Show("a^C4b\r\nc", !classic);
        ExpectColours(0, 0, Black, White);
        ExpectColours(8, 0, Black, White);
        ExpectColours(8, 1, Black, White);
        EXPECT_EQ(At(40, 0).BkColor(), White);
        EXPECT_EQ(console.Color(), White);
    }
}

TEST_F(ModernPreviewTest, DragShowKeepsBlackOnWhiteAndTheStyles) {
    Show("^V^D00FF00,0000FF^]^C52x", true);
    ExpectColours(8, 0, Black, White);
    EXPECT_TRUE(At(8, 0).Italic());
}

// The same popup under each set of rules: the classic preview hands the newer codes to the
// console as the control characters they are, and takes 52 for a colour value.
TEST_F(ModernPreviewTest, ClassicRulesKnowNothingOfTheNewerCodes) {
    Show("^]x^C52y");
    EXPECT_TRUE(At(9, 0).Italic());
    ExpectColours(9, 0, MakeColor(255, 0, 0), White);
    preview.SetRules(PreviewRules::Classic);
    Show("^]x^C52y");
    EXPECT_EQ(Row(0), "<Alpha> xy");
    EXPECT_FALSE(At(9, 0).Italic());
    ExpectColours(9, 0, 52, White);
}

TEST_F(ModernPreviewTest, StylesKeepTheCellSize) {
    Show("plain");
    const int width = console.CellWidth(), height = console.CellHeight();
    Show("^B^]^^^_bold italic struck underlined");
    EXPECT_EQ(console.CellWidth(), width);
    EXPECT_EQ(console.CellHeight(), height);
}

// Italic glyphs lean out of their cells: the cells beside them keep their own background; and a
// struck-through blank shows its line.
TEST_F(ModernPreviewTest, ItalicStaysInItsCellsAndStrikeThroughShows) {
    console.resize(700, 200);
    console.show();
    Show("^]^C1,4WWMM^C4,12  ^O^^^C4,8  ");
    QCoreApplication::processEvents();
    const QImage image = console.viewport()->grab().toImage();
    const int w = console.CellWidth(), h = console.CellHeight();
    const QColor blue(0, 0, 255);
    int spilled = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 12 * w; x < 14 * w; ++x)
            spilled += image.pixelColor(x, y) != blue;
    EXPECT_EQ(spilled, 0) << "italic ink in the cells after it";
    int struck = 0;
    for (int y = 0; y < h; ++y)
        struck += image.pixelColor(14 * w + w / 2, y) == QColor(255, 0, 0);
    EXPECT_GT(struck, 0) << "the line through a struck blank";
}
