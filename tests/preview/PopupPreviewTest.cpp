/*
 * Runs short texts through PopupPreview into a real TColorConsole and reads back characters,
 * colours, bold and underline. A test calls Show, which replaces what the console showed before,
 * then checks rows, cursor or single cells; the line's own text starts at column 8, after "<Alpha>
 * ". Unless a test sets the rules, the preview keeps those it was built with, under which a bare
 * ^C means yellow. The last test needs no console and checks two row-counting functions against
 * each other.
 */
#include "preview/PopupPreview.h"
#include "console/ColorConsole.h"
#include "preview/PreviewRoom.h"
#include "tests/support/Raised.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/StringDocument.h"
#include "tests/support/TestText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr ColorValue Red = MakeColor(255, 0, 0);
constexpr ColorValue Yellow = MakeColor(255, 255, 0);

struct Cell {
    char c;
    ColorValue fore;
    ColorValue back;
    bool bold;
    bool underline;
};

struct PreviewTest : ::testing::Test {
    PreviewTest() {
        console.SetOptions({coAutoTracking, coCheckBreak, coLazyWrite, coStdOutput});
        console.SetRows(50);
        console.Reset();
    }

    void Show(const std::string& text, bool monochrome = false) {
        preview.Show(StringDocument(text), identity, lines, monochrome);
    }
    std::string Row(int r) const { return Trimmed(console.RowText(r)); }
    Cell At(int col, int row) const {
        const TAttr* a = console.Attrs().GetAttr(console.AttrCellAt(col, row));
        return {console.CellAt(col, row), a->Color(), a->BkColor(), a->Bold(), a->Underline()};
    }
    void ExpectCell(int col, int row, char c, ColorValue fore, ColorValue back, bool bold = false,
                    bool underline = false) const {
        const Cell cell = At(col, row);
        EXPECT_EQ(cell.c, c) << col << "," << row;
        EXPECT_EQ(cell.fore, fore) << col << "," << row << " '" << c << "'";
        EXPECT_EQ(cell.back, back) << col << "," << row << " '" << c << "'";
        EXPECT_EQ(cell.bold, bold) << col << "," << row << " '" << c << "'";
        EXPECT_EQ(cell.underline, underline) << col << "," << row << " '" << c << "'";
    }

    // Must stay above preview, which is built from it: members are constructed in the order they
    // are declared.
    TColorConsole console;
    Identity identity = SampleIdentity();
    PopupLineArray lines;
    PopupPreview preview{console};
};

} // namespace

TEST_F(PreviewTest, WorkedExampleCellByCell) {
    // The literals are split after each control byte because a hex escape takes every hex digit
    // that follows: "\x02bye" would become the byte 0x2B and "ye".
    Show("\x03"
         "4,1Hi $1 \r\n\x02"
         "bye\r\n\r\n");
    EXPECT_EQ(Row(0), "<Alpha> Hi Beta");
    EXPECT_EQ(Row(1), "<Alpha> bye");
    EXPECT_EQ(Row(2), "");
    for (int c = 0; c < 8; ++c)
        ExpectCell(c, 0, "<Alpha> "[c], Black, White);
    for (int c = 8; c < 15; ++c)
        ExpectCell(c, 0, "Hi Beta"[c - 8], Red, Black);
    for (int c = 0; c < 8; ++c)
        ExpectCell(c, 1, "<Alpha> "[c], Black, White);
    for (int c = 8; c < 11; ++c)
        ExpectCell(c, 1, "bye"[c - 8], Black, White, true);
    // The empty third line ends the popup without a row of its own, so the cursor waits at the
    // start of row 2, with the font plain again.
    EXPECT_EQ(console.CursorRow(), 2);
    EXPECT_EQ(console.CursorCol(), 0);
    EXPECT_EQ(console.Font().Color(), Black);
    EXPECT_FALSE(console.Font().Bold());
}

TEST_F(PreviewTest, EmptyEditorAndEmptyFirstLine) {
    // Text without a character still counts as one line and shows the nick alone. An empty first
    // line likewise gets its row and does not end the popup.
    Show("");
    EXPECT_EQ(Row(0), "<Alpha>");
    EXPECT_EQ(console.CursorRow(), 1);
    Show("\r\nx");
    EXPECT_EQ(Row(0), "<Alpha>");
    EXPECT_EQ(Row(1), "<Alpha> x");
    // Emptiness is judged after $1 is replaced: with no target nick the second line becomes empty
    // and ends the popup, so c is not shown.
    identity.TargetNick.clear();
    Show("a\r\n$1\r\nc");
    EXPECT_EQ(Row(0), "<Alpha> a");
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(console.CursorRow(), 1);
}

TEST_F(PreviewTest, ColourCodes) {
    Show("\x03"
         "2,8a\x03"
         "4b");
    ExpectCell(8, 0, 'a', MircIndexToColor(2), Yellow);
    // A code without a background keeps the last one.
    ExpectCell(9, 0, 'b', Red, Yellow);
    Show("\x03x");
    ExpectCell(8, 0, 'x', Yellow, White);
    Show("\x03"
         "99x");
    // The number is taken as a colour value, not as a palette index: 99 is 0x63.
    ExpectCell(8, 0, 'x', 0x00000063, White);
    // A code at the end of a line shows nothing before the next line's start.
    Show("a\x03"
         "4,\r\nb");
    EXPECT_EQ(Row(0), "<Alpha> a,");
    EXPECT_EQ(Row(1), "<Alpha> b");
    ExpectCell(8, 1, 'b', Black, White);
}

// A code right after a colour code: the colour code ends at it, takes its colours, and the code
// still acts. ^B, ^C and ^_ stand for the bytes 2, 3 and 31; the cells follow the nick prefix.
TEST_F(PreviewTest, CodesRightAfterAColourCode) {
    const ColorValue Brown = MircIndexToColor(5), Green = MircIndexToColor(3),
                     LightBlue = MircIndexToColor(12);
    struct CodeCase {
        const char* text;
        std::vector<Cell> cells;
    };
    // A bare ^C sets yellow on white, dropping the black background in the last case, whereas a
    // numbered code without a background keeps the one before. In ^C04^B^B the second ^B undoes
    // the first, so x is not bold.
    const CodeCase cases[] = {
        {"^C4^Bx", {{'x', Red, White, true, false}}},
        {"^C4,1^_x", {{'x', Red, Black, false, true}}},
        {"^C4^C5x", {{'x', Brown, White, false, false}}},
        {"^C4,^Bx", {{',', Red, White, false, false}, {'x', Red, White, true, false}}},
        {"^C4,12^Bx", {{'x', Red, LightBlue, true, false}}},
        {"^C12,3^Bx", {{'x', LightBlue, Green, true, false}}},
        {"^C04^B^Bx", {{'x', Red, White, false, false}}},
        {"^C^Bx", {{'x', Yellow, White, true, false}}},
        {"^C4,1^C^_x", {{'x', Yellow, White, false, true}}},
    };
    for (const CodeCase& c : cases) {
        std::string text = c.text;
        // Each caret pair shrinks to one control byte. The inner loop ends because the inserted
        // byte is never a caret.
        for (const auto& [name, byte] : {std::pair{"^B", '\x02'}, {"^C", '\x03'}, {"^_", '\x1f'}})
            for (std::size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, 2, 1, byte);
        Show(text);
        std::string shown;
        for (const Cell& cell : c.cells)
            shown += cell.c;
        EXPECT_EQ(Row(0), "<Alpha> " + shown) << c.text;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const Cell cell = At(8 + static_cast<int>(i), 0);
            const Cell& want = c.cells[i];
            EXPECT_EQ(cell.fore, want.fore) << c.text << " cell " << i;
            EXPECT_EQ(cell.back, want.back) << c.text << " cell " << i;
            EXPECT_EQ(cell.bold, want.bold) << c.text << " cell " << i;
            EXPECT_EQ(cell.underline, want.underline) << c.text << " cell " << i;
        }
    }
}

TEST_F(PreviewTest, BoldAndUnderlineNestAndEndWithTheLine) {
    // The second ^B ends bold only, so b stays underlined; the line break ends the underline too.
    Show("\x02\x1f"
         "a\x02"
         "b\r\nc");
    ExpectCell(8, 0, 'a', Black, White, true, true);
    ExpectCell(9, 0, 'b', Black, White, false, true);
    ExpectCell(8, 1, 'c', Black, White, false, false);
}

TEST_F(PreviewTest, DragShowIsBlackOnWhiteWithStyles) {
    Show("\x03"
         "4,1x\x02y\x03",
         true);
    ExpectCell(8, 0, 'x', Black, White);
    ExpectCell(9, 0, 'y', Black, White, true);
}

TEST_F(PreviewTest, FailedWriteEndsThePreviewWithTheIoError) {
    // Without coStdOutput the console's write fails; the error leaves Show, and ErrorText returns
    // its message.
    console.SetOptions(console.Options().Without(coStdOutput));
    EXPECT_EQ(ErrorText([&] { Show("abc"); }), "I/O error 103");
}

// Art is played line by line: past the 101 lines of a popup and past its empty lines, each empty
// line a row with the nick alone, under either rules; a popup of the same text stops as before.
TEST_F(PreviewTest, ArtShowsEveryLineAndEmptyLinesAsRows) {
    // Builds 130 lines, red by ^C4 except for the empty third. The newline after the last one
    // starts no further line, or the counts below would be 131.
    std::string text;
    for (int i = 1; i <= 130; ++i)
        text += (i == 3 ? std::string()
                        : "\x03"
                          "4line " +
                              std::to_string(i)) +
                "\n";
    // The console starts with 50 rows and must grow to 130; the limit allows 1000 rows of the
    // present width.
    console.SetGrowLimit(1000LL * console.Cols());
    for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
        preview.SetRules(rules);
        StringDocument art(text);
        art.SetKind(DocumentKind::Art);
        const LinesLeftOut leftOut = preview.Show(art, identity, lines, false);
        EXPECT_EQ(leftOut.count, 0);
        EXPECT_EQ(preview.LinesShown(), 130);
        EXPECT_EQ(Row(1), "<Alpha> line 2");
        EXPECT_EQ(Row(2), "<Alpha>");
        EXPECT_EQ(Row(129), "<Alpha> line 130");
        EXPECT_EQ(console.Rows(), 130);
        ExpectCell(8, 129, 'l', Red, White);
        EXPECT_EQ(console.CursorRow(), 130);

        // The popup stops at the empty third line: 2 lines are shown and the other 130 - 2 = 128,
        // the empty one among them, count as left out. The console goes from 130 rows back to 2.
        const LinesLeftOut popup = preview.Show(StringDocument(text), identity, lines, false);
        EXPECT_EQ(preview.LinesShown(), 2);
        EXPECT_EQ(popup.count, 128);
        EXPECT_EQ(console.Rows(), 2);
    }
}

// Show hears how far it is, a step for each line prepared and a step for each line rendered, and
// stops where its progress says so: with the lines rendered so far, or with none while it still
// prepares them.
TEST_F(PreviewTest, ShowStopsWhereItsProgressSaysSo) {
    console.SetGrowLimit(100LL * console.Cols());
    StringDocument art("one\r\ntwo\r\n\r\nfour\r\nfive");
    art.SetKind(DocumentKind::Art);
    const struct {
        int stopAt;
        int shown;
        int rows;
        const char* lastRow;
    } cases[] = {{8, 3, 3, "<Alpha>"}, {2, 0, 1, ""}, {11, 5, 5, "<Alpha> five"}};
    // Five lines make 5 preparing and 5 rendering steps. Stopping at 8 leaves 8 - 5 = 3 lines, the
    // third being the empty one; stopping at 2 falls in the preparation and leaves one blank row;
    // 11 is never reached, so all five lines show.
    for (const auto& c : cases) {
        std::vector<int> heard;
        preview.Show(art, identity, lines, false, {}, [&](int done, int total) {
            EXPECT_EQ(total, 10);
            heard.push_back(done);
            return done < c.stopAt;
        });
        const int steps = std::min(c.stopAt, 10);
        EXPECT_EQ(heard.size(), static_cast<std::size_t>(steps)) << c.stopAt;
        EXPECT_EQ(heard.back(), steps) << c.stopAt;
        EXPECT_EQ(preview.Stopped(), c.stopAt <= 10) << c.stopAt;
        EXPECT_EQ(preview.LinesShown(), c.shown) << c.stopAt;
        EXPECT_EQ(console.Rows(), c.rows) << c.stopAt;
        EXPECT_EQ(Row(c.rows - 1), c.lastRow) << c.stopAt;
    }
}

// Whether a line fits in the rows left: counted exactly where its bytes alone could fill them.
TEST(RowsFewerThan, AgreesWithTheRowsALineMayTake) {
    const struct {
        std::string line;
        int prefix;
        int cols;
    } cases[] = {
        {"", 8, 80},
        {std::string(10, 'a'), 0, 80},
        {"ab\ncd", 2, 3},
        {std::string(400, 'x'), 8, 80},
        {"\x03"
         "4,5" +
             std::string(79, '\n'),
         8, 20},
    };
    for (const auto& c : cases) {
        const long long rows = RowsAtMost(c.line, c.prefix, c.cols);
        // Tries each number of rows left from 0 to past both the row count and the byte count, so
        // both answers occur. The comparison is strict: a line of 6 rows is not fewer than 6, but
        // is fewer than 7.
        for (long long left = 0; left < rows + static_cast<long long>(c.line.size()) + 3; ++left)
            EXPECT_EQ(RowsFewerThan(c.line, c.prefix, c.cols, left), rows < left)
                << c.line.size() << " bytes, " << left << " rows left";
    }
}
