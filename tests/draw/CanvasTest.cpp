/*
 * Checks how a canvas maps the editor's text to columns and writes drawn cells back into it. The
 * text stays in the editor: the canvas decodes its lines into cells, a Put rewrites one line, and
 * undo, redo and typing in the editor change what the canvas shows. The tests therefore edit from
 * both sides and compare the canvas with the raw lines, often decoding a line again with
 * DecodeCells. Put calls between BeginStroke and EndStroke form one undo step, while separate ones
 * form a step each.
 */
#include "draw/Canvas.h"
#include "cells/CellDecoder.h"
#include "draw/Tools.h"
#include "model/ModernPalette.h"
#include "model/Palette.h"
#include "tests/draw/DrawFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Document = DrawFixture;

const CellColor Red = IndexedColor(4);
const CellColor Blue = IndexedColor(2);

// Row 0 shows the two halves of a wide character: column 1 has span 2 and column 2 has span 0,
// with the same characters in both. Row 1 is two columns long on a canvas of four, so column 2
// there is an editable space marked as past the line.
TEST(CanvasTest, ColumnsFollowTheCharactersWidths) {
    // A wide character takes two columns, a mark stays with its letter, a broken byte is shown.
    Document doc("a\xE3\x81\x82"
                 "b\r\ne\xCC\x81x\r\n\xFFz",
                 TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(doc.canvas.Width(), 4);
    EXPECT_EQ(doc.canvas.Height(), 3);
    const struct {
        CanvasPoint at;
        std::u32string characters;
        int span;
        bool editable;
        bool pastLine;
    } cases[] = {
        {{0, 0}, U"a", 1, true, false},       {{0, 1}, U"\u3042", 2, true, false},
        {{0, 2}, U"\u3042", 0, true, false},  {{0, 3}, U"b", 1, true, false},
        {{1, 0}, U"e\u0301", 1, true, false}, {{1, 1}, U"x", 1, true, false},
        {{1, 2}, U" ", 1, true, true},        {{2, 0}, U"\uFFFD", 1, false, false},
        {{2, 1}, U"z", 1, true, false},
    };
    for (const auto& c : cases) {
        const ColumnCell cell = doc.canvas.At(c.at);
        SCOPED_TRACE(testing::Message() << c.at.row << "," << c.at.column);
        EXPECT_EQ(cell.characters, c.characters);
        EXPECT_EQ(cell.span, c.span);
        EXPECT_EQ(cell.editable, c.editable);
        EXPECT_EQ(cell.pastLine, c.pastLine);
    }
}

TEST(CanvasTest, APutRewritesOnlyItsLineAndReadsBackAsTheEditedCells) {
    // The lines cover colour and bold codes, bytes that are broken in UTF-8 but valid in
    // Windows-1252, a code with nothing after it, a long line and an empty one. Every cell in them
    // takes one column, so cell 2 of a row is also its column 2.
    const std::string lines[] = {"\x03"
                                 "4,2red\x02"
                                 "bold",
                                 "\xFF\xFE broken \x03", "plain", std::string(3000, 'w'), ""};
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
        for (const PreviewRules rules : {PreviewRules::Classic, PreviewRules::Modern}) {
            std::string text;
            for (const std::string& line : lines)
                text += line + "\r\n";
            Document doc(text, encoding, rules);
            // Six rows come from five lines because the last line end opens an empty row, which is
            // why the expected text for row 5 is an empty string.
            for (int row = 0; row < 6; ++row) {
                SCOPED_TRACE(row);
                // The text is set again for every row so that the lines compared below carry no
                // drawing from the round before.
                doc.control.SetAllText(text);
                // The cells are copied out because the Put below rewrites this row.
                const std::vector<Cell> before(doc.canvas.RowCells(row).begin(),
                                               doc.canvas.RowCells(row).end());
                ASSERT_EQ(doc.canvas.Put({row, 2}, Pencil(U'#', Red, Blue)), Refusal::None);
                for (int other = 0; other < 6; ++other) {
                    if (other != row) {
                        EXPECT_EQ(doc.Line(other), other < 5 ? lines[other] : "");
                    }
                }
                std::vector<Cell> expected = before;
                // The two empty rows have no column 2 yet, so the Put has to fill columns 0 and 1
                // with blanks ahead of the new character.
                while (expected.size() < 3)
                    expected.push_back(doc.canvas.Blank());
                expected[2].character = U'#';
                expected[2].bytes = {'#'};
                expected[2].size = 1;
                expected[2].fore = Red;
                expected[2].back = Blue;
                expected[2].styles = 0;
                // The comparison goes by look and not by bytes, since the rewritten line may place
                // its codes differently and still read the same.
                EXPECT_TRUE(SameLook(DecodeCells(doc.Line(row), rules, encoding), expected));
            }
        }
    }
}

// Clients let users redefine the palette, so 52 is not 4 nor 88 black: a stroke that rewrites a
// line keeps every index and hex colour as written, and the background under full blocks that
// closes the gap some clients leave.
TEST(CanvasTest, AStrokeKeepsTheColoursAsTheTextNamesThem) {
    // The code \x04 takes six hex digits, so in ff0000c the last c is text. The line has six
    // cells, and the dot at column 5 is the one drawn over.
    const std::string line = "\x03"
                             "52,88a\x03"
                             "4,1b\x04"
                             "ff0000c\x03"
                             "4,4\xE2\x96\x88\x03"
                             "2,3\xE2\x96\x88.";
    Document doc(line, TextEncoding::Utf8, PreviewRules::Modern);
    const std::vector<Cell> before = DecodeCells(line, PreviewRules::Modern, TextEncoding::Utf8);
    ASSERT_EQ(doc.canvas.Put({0, 5}, Pencil(U'#', Red, Blue)), Refusal::None);
    std::vector<Cell> expected = before;
    // Only the drawn cell is taken from the canvas; the five before it must read as they did in
    // the original line.
    expected[5] = doc.canvas.At({0, 5}).look;
    const std::vector<Cell> after =
        DecodeCells(doc.Line(0), PreviewRules::Modern, TextEncoding::Utf8);
    ASSERT_EQ(after.size(), expected.size()) << doc.Line(0);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].fore, expected[i].fore) << i << " in " << doc.Line(0);
        EXPECT_EQ(after[i].back, expected[i].back) << i << " in " << doc.Line(0);
    }
    // Picking from the canvas must give the colours as written too, or drawing with a picked
    // colour would replace index 52 by some similar one.
    EXPECT_EQ(Pick(doc.canvas, {0, 0}).fore, IndexedColor(52));
    EXPECT_EQ(Pick(doc.canvas, {0, 0}).back, IndexedColor(88));
    EXPECT_EQ(Pick(doc.canvas, {0, 2}).fore, HexColor(MakeColor(255, 0, 0)));
}

TEST(CanvasTest, AStrokeIsOneUndoStepSharedWithTheEditor) {
    const std::string text = "one\r\ntwo\r\nthree";
    Document doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    // A typed character comes first, so that the test notices a stroke that merges with the
    // editor's own step before it.
    doc.control.Type("x");
    const std::string typed = doc.control.Text().Text();
    doc.canvas.BeginStroke();
    // The twelve Put calls alternate between rows 0 and 2 and run past the ends of both lines, yet
    // one undo must take all of them back.
    for (int column = 0; column < 6; ++column) {
        doc.canvas.Put({0, column}, Pencil(U'\u2588', Red, Blue));
        doc.canvas.Put({2, column}, Brush(Red));
    }
    doc.canvas.EndStroke();
    const std::string drawn = doc.control.Text().Text();
    EXPECT_EQ(doc.canvas.At({0, 5}).look.character, U'\u2588');

    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), typed);
    EXPECT_EQ(doc.canvas.At({0, 5}).characters, U" ");
    EXPECT_TRUE(doc.canvas.At({0, 5}).pastLine);
    doc.control.Redo();
    EXPECT_EQ(doc.control.Text().Text(), drawn);
    EXPECT_EQ(doc.canvas.At({2, 4}).look.back, Red);
    // The first of these takes back the redone stroke and the second the typed x, which leaves the
    // starting text.
    doc.control.Undo();
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
}

TEST(CanvasTest, TheCanvasFollowsEditsMadeInTheEditor) {
    Document doc("ab\r\ncd", TextEncoding::Utf8, PreviewRules::Modern);
    // Reading a cell first makes the canvas decode lines before the editor changes them, so the
    // checks after the insertion would catch cells kept under their old row numbers.
    EXPECT_EQ(doc.canvas.At({1, 1}).characters, U"d");
    doc.control.Select({0, 0}, {0, 0});
    doc.control.Insert("long line\r\n");
    EXPECT_EQ(doc.canvas.Height(), 3);
    EXPECT_EQ(doc.canvas.Width(), 9);
    EXPECT_EQ(doc.canvas.At({2, 1}).characters, U"d");
    doc.canvas.Put({2, 0}, Pencil(U'Z', Red, Blue));
    // The bare \x03 after Z ends its colours; without it the d would turn red on blue as well.
    EXPECT_EQ(doc.Line(2), "\x03"
                           "4,2Z\x03"
                           "d");
    doc.control.Select({0, 0}, {1, 0});
    // Inserting an empty text over the selection deletes the first line, so the width falls from 9
    // to 2 and the drawn Z moves up to row 1.
    doc.control.Insert("");
    EXPECT_EQ(doc.canvas.Width(), 2);
    EXPECT_EQ(doc.canvas.At({1, 0}).characters, U"Z");
}

TEST(CanvasTest, ALongDocumentIsReadAheadWithProgressAndAStopLeavesItForLater) {
    const std::string longLine(200000, 'x');
    Document doc("ab\r\n" + longLine + "\r\ncd", TextEncoding::Utf8, PreviewRules::Modern);
    // Only the text of the lines counts, 2 + 200000 + 2 bytes, without their line ends.
    const std::size_t whole = 2 + longLine.size() + 2;
    EXPECT_EQ(doc.canvas.Unread(), whole);

    WorkProgress stopped;
    stopped.Stop();
    EXPECT_THROW(doc.canvas.Read(stopped), WorkStopped);
    // Stopping throws WorkStopped and leaves the whole amount unread, so a later Read can start
    // over.
    EXPECT_EQ(doc.canvas.Unread(), whole);

    WorkProgress progress;
    doc.canvas.Read(progress);
    EXPECT_EQ(progress.Total(), static_cast<long long>(whole));
    EXPECT_EQ(doc.canvas.Unread(), 0U);
    EXPECT_EQ(doc.canvas.Width(), 200000);

    // Only the lines changed elsewhere are left to read; the canvas's own changes, none, even
    // while the editor tells of them.
    doc.control.Select({0, 0}, {0, 0});
    doc.control.Insert("abc");
    // The first line is now abcab, five bytes, and the long line does not have to be read again.
    EXPECT_EQ(doc.canvas.Unread(), 5U);
    EXPECT_EQ(doc.canvas.At({0, 4}).characters, U"b");
    // Starting at 1 makes the check below fail if the callback never runs.
    std::size_t unreadWhileWriting = 1;
    doc.control.TextChanged = [&] { unreadWhileWriting = doc.canvas.Unread(); };
    doc.canvas.Put({1, 5}, Pencil(U'Z', Red, Blue));
    EXPECT_EQ(unreadWhileWriting, 0U);
    EXPECT_EQ(doc.canvas.Unread(), 0U);
    doc.canvas.SetRules(PreviewRules::Classic);
    // Cells depend on the rules, so a change of rules makes the lines unread again, the long one
    // among them.
    EXPECT_GT(doc.canvas.Unread(), longLine.size());
}

// Each case must leave the line unchanged and add no undo step, because an empty step would make
// the user's next undo seem to do nothing. The text has a byte at column 1 that is broken in
// UTF-8.
TEST(CanvasTest, CellsThatCannotBeWrittenAreRefusedAndTheTextStays) {
    const struct {
        const char* name;
        TextEncoding encoding;
        PreviewRules rules;
        CanvasPoint at;
        Paint paint;
        Refusal refusal;
    } cases[] = {
        {"broken byte",
         TextEncoding::Utf8,
         PreviewRules::Modern,
         {0, 1},
         Brush(Red),
         Refusal::BrokenCell},
        {"outside the code page",
         TextEncoding::Windows1252,
         PreviewRules::Classic,
         {0, 0},
         Pencil(U'\u2588', Red, Blue),
         Refusal::NotInCodePage},
        {"a colour code",
         TextEncoding::Utf8,
         PreviewRules::Modern,
         {0, 0},
         Pencil(U'\x03', Red, Blue),
         Refusal::NotDrawable},
        {"a lone mark",
         TextEncoding::Utf8,
         PreviewRules::Modern,
         {0, 0},
         Pencil(U'\u0301', Red, Blue),
         Refusal::NotDrawable},
        {"colour 20 under Classic",
         TextEncoding::Utf8,
         PreviewRules::Classic,
         {0, 0},
         Brush(IndexedColor(20)),
         Refusal::ColourNotAllowed},
        {"the default under Classic",
         TextEncoding::Utf8,
         PreviewRules::Classic,
         {0, 0},
         Brush(DefaultColor),
         Refusal::ColourNotAllowed},
        {"italic under Classic",
         TextEncoding::Utf8,
         PreviewRules::Classic,
         {0, 0},
         Pencil(U'a', Red, Blue, cellstyle::Italic),
         Refusal::StyleNotAllowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc("a\xFF"
                     "b",
                     c.encoding, c.rules);
        EXPECT_EQ(doc.canvas.Put(c.at, c.paint), c.refusal);
        EXPECT_EQ(doc.Line(0), "a\xFF"
                               "b");
        EXPECT_FALSE(doc.control.Text().CanUndo());
        EXPECT_FALSE(RefusalHint(c.refusal).empty());
    }
}

TEST(CanvasTest, AWideCharacterCutInHalfLeavesASpaceOfItsLook) {
    Document doc("\x03"
                 "04\xE3\x81\x82\xE3\x81\x84",
                 TextEncoding::Utf8, PreviewRules::Modern);
    // The text is two wide characters, at columns 0 and 1 and at 2 and 3. Drawing on column 1 cuts
    // the first, so column 0 becomes a space and the second stays whole.
    doc.canvas.Put({0, 1}, Pencil(U'x', Blue, Red));
    EXPECT_EQ(doc.canvas.At({0, 0}).characters, U" ");
    EXPECT_EQ(doc.canvas.At({0, 1}).characters, U"x");
    EXPECT_EQ(doc.canvas.At({0, 2}).span, 2);
    // A wide character over a space and a letter, one over the right half of another, and one
    // past the line's end.
    doc.canvas.Put({0, 0}, Pencil(U'\u4E2D', Blue, Red));
    // This covers columns 3 and 4, the right half of the second character and a new column; its
    // left half at column 2 becomes a space that keeps foreground 4.
    doc.canvas.Put({0, 3}, Pencil(U'\u4E2D', Blue, Red));
    // The line ended at column 4, so column 5 is filled with a blank in the default colours and
    // the width grows to 8.
    doc.canvas.Put({0, 6}, Pencil(U'\u4E2D', Blue, Red));
    EXPECT_EQ(doc.canvas.Width(), 8);
    EXPECT_EQ(doc.canvas.At({0, 2}).characters, U" ");
    EXPECT_EQ(doc.canvas.At({0, 2}).look.fore, IndexedColor(4));
    EXPECT_TRUE(doc.canvas.At({0, 5}).look.back == DefaultColor);
    const std::vector<Cell> cells =
        DecodeCells(doc.Line(0), PreviewRules::Modern, TextEncoding::Utf8);
    // Five cells fill eight columns: three wide characters, and spaces at columns 2 and 5.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[4].character, U'\u4E2D');
}

TEST(CanvasTest, ABrushRecoloursPlacesOfManyCellsOrColumnsAndKeepsTheirCharacters) {
    // A letter with a mark, a wide character, a flag of two letters, a plain letter.
    Document doc("e\xCC\x81\xE5\xAD\x97\xF0\x9F\x87\xA6\xF0\x9F\x87\xA8z", TextEncoding::Utf8,
                 PreviewRules::Modern);
    const std::vector<std::u32string> characters = {
        U"e\u0301", U"\u5B57", U"\u5B57", U"\U0001F1E6\U0001F1E8", U"\U0001F1E6\U0001F1E8", U"z"};
    ASSERT_EQ(doc.canvas.Width(), 6);
    // The loop also brushes the second columns of the wide character and the flag; a brush there
    // must recolour the whole place instead of cutting it.
    for (int column = 0; column < 6; ++column)
        doc.canvas.Put({0, column}, Brush(Red));
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(doc.canvas.At({0, column}).characters, characters[column]);
        EXPECT_EQ(doc.canvas.At({0, column}).look.back, Red);
    }
    doc.canvas.Put({0, 1}, Pencil(U'\u4E2D', Blue, Red));
    // A wide character drawn over another of the same width replaces both halves and leaves the
    // flag beside it alone.
    EXPECT_EQ(doc.canvas.At({0, 2}).characters, U"\u4E2D");
    EXPECT_EQ(doc.canvas.At({0, 2}).span, 0);
    EXPECT_EQ(doc.canvas.At({0, 3}).characters, characters[3]);
}

TEST(CanvasTest, HugeAndOddDocumentsOpenDrawAndKeepTheirOtherLines) {
    // Many lines, one long line, marks on every cell and broken bytes between them.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    std::string marks;
    // Each round adds four columns: an o with its mark, a wide character over two and a broken
    // byte.
    for (int i = 0; i < 2000; ++i)
        marks += "o\xCC\x88\xE3\x81\x82\xFF";
    text += std::string(1 << 20, 'L') + "\r\n" + marks;
    Document doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(doc.canvas.Height(), 20002);
    EXPECT_EQ(doc.canvas.Width(), 1 << 20);
    doc.canvas.Put({20000, 5}, Brush(Red));
    // Column 4001 is the left half of a wide character, so the # there turns column 4002 into a
    // space, and the broken byte at 4003 must stay as it is.
    doc.canvas.Put({20001, 4 * 1000 + 1}, Pencil(U'#', Red, Blue));
    doc.canvas.Put({19999, 0}, Pencil(U'#', Red, Blue));
    EXPECT_EQ(doc.canvas.At({20001, 4 * 1000 + 1}).characters, U"#");
    EXPECT_EQ(doc.canvas.At({20001, 4 * 1000 + 2}).characters, U" ");
    EXPECT_EQ(doc.canvas.At({20001, 4 * 1000 + 3}).editable, false);
    std::string expected = doc.control.Text().Text();
    // The three Put calls were made outside a stroke, so each needs its own undo.
    doc.control.Undo();
    doc.control.Undo();
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
    // Steps of 997 sample lines from the whole range without comparing all 20000.
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(doc.Line(i), "line " + std::to_string(i));
}

} // namespace
