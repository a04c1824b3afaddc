/*
 * Exercises copying, cutting, pasting, moving and flipping rectangles of character cells, and
 * turning a block of cells into text and back. The tests load text through DrawFixture, edit the
 * canvas, then compare the returned Refusal and the resulting picture or raw line. Rectangles are
 * given as row, column, height and width, and points as row and column, counted from zero. A
 * refusal does not mean that nothing changed: the cells that could be written may already hold
 * their new content, so the text is checked after refusals as well.
 */
#include "draw/Block.h"
#include "cells/CellDecoder.h"
#include "model/Palette.h"
#include "tests/draw/DrawFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Picture = std::vector<std::string>;

const CellColor Red = IndexedColor(4);
// The numbers are those of the colour codes in the texts below: 4,2 after \x03 is foreground 4 on
// background 2, so a copied background can be compared with this constant.
const CellColor Blue = IndexedColor(2);

TEST(BlockTest, FlipsMirrorTheGlyphsAndKeepWideCharactersWhole) {
    const struct {
        const char* name;
        const char* text;
        bool horizontally;
        Picture expected;
    } cases[] = {
        {"left to right",
         "\u258C/(a\u2554<\r\n[\u2580\u4E2D}\u2518x",
         true,
         {" >\u2557a)\\\u2590", "x\u2514{\u4E2D\u2580]"}},
        {"top to bottom",
         "\u2580\u2554/\u2590\r\nab(\u2598",
         false,
         {"ab(\u2596", "\u2584\u255A\\\u2590"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFixture doc(c.text, TextEncoding::Utf8, PreviewRules::Modern);
        const CanvasRect all{0, 0, doc.canvas.Height(), doc.canvas.Width()};
        EXPECT_EQ(Flip(doc.canvas, all, c.horizontally), Refusal::None);
        EXPECT_EQ(doc.Picture(), c.expected);
        // One undo has to restore both rows, so the flip must reach the editor as a single step.
        doc.control.Undo();
        EXPECT_EQ(doc.control.Text().Text(), c.text);
    }
}

TEST(BlockTest, CopyPasteAndMoveCarryCellsWithTheirMarksAndColours) {
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows:
    // written together, \x034 would be the single character 4.
    DrawFixture doc("\x03"
                    "4,2a\xE3\x81\x82"
                    "e\xCC\x81\x03"
                    "b\r\n......\r\n......",
                    TextEncoding::Utf8, PreviewRules::Modern);
    // Five columns hold four characters: a at 0, the wide one at 1 and 2, e with its mark at 3, b
    // at 4. Pasted at column 1, each lands one column further right.
    const Block block = Copy(doc.canvas, {0, 0, 1, 5});
    EXPECT_EQ(Paste(doc.canvas, block, {1, 1}), Refusal::None);
    EXPECT_EQ(doc.Picture()[1], ".a\u3042e\u0301b");
    EXPECT_EQ(doc.canvas.At({1, 2}).look.back, Blue);
    EXPECT_EQ(doc.canvas.At({1, 4}).characters, U"e\u0301");
    // The bare \x03 in front of b ended the colours, so b brings the default background along.
    EXPECT_EQ(doc.canvas.At({1, 5}).look.back, DefaultColor);

    // A rectangle that cuts the wide character keeps a space of its look for the half inside.
    EXPECT_EQ(Move(doc.canvas, {0, 2, 1, 3}, {2, 0}), Refusal::None);
    // Columns 2 to 4 were moved away, and column 1 turned into a space because the left half of a
    // wide character cannot stand alone.
    EXPECT_EQ(doc.Picture()[0], "a     ");
    EXPECT_EQ(doc.Picture()[2], " e\u0301b...");
    EXPECT_EQ(doc.canvas.At({2, 0}).look.back, Blue);
    // The move blanked cells in row 0 and wrote others in row 2, yet a single undo takes back
    // both.
    doc.control.Undo();
    EXPECT_EQ(doc.Picture()[0], "a\u3042e\u0301b ");
    EXPECT_EQ(doc.Picture()[2], "......");
}

TEST(BlockTest, BlocksGoToTextAndComeBackAsTheSameCells) {
    // Row 1 fills only three columns, y and a wide character, so column 3 of the block lies past
    // its line's end and has to survive the round trip too.
    DrawFixture doc("\x03"
                    "4,2\xE2\x96\x80\xE2\x96\x84 \x02x\r\n\x03"
                    "3y\xE3\x81\x82",
                    TextEncoding::Utf8, PreviewRules::Modern);
    const Block block = Copy(doc.canvas, {0, 0, 2, 4});
    const std::string text = BlockText(block, PreviewRules::Modern);
    const Block back = BlockOfText(text, PreviewRules::Modern, TextEncoding::Utf8);
    // The sizes are asserted, not just expected, because the loops below index the block with
    // them.
    ASSERT_EQ(back.rows, 2);
    ASSERT_EQ(back.columns, 4);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The span tells the left half of a wide character from the right one, which a
            // comparison of looks alone need not show.
            EXPECT_EQ(back.At(row, column).span, block.At(row, column).span);
            EXPECT_TRUE(SameLook(back.At(row, column).cells, block.At(row, column).cells))
                << row << "," << column;
        }
    }
}

// Each edit does what it can around the byte and still returns BrokenCell, so the expected text
// shows both the byte in its old place and the plain cells that did change.
TEST(BlockTest, ABrokenByteStaysWhereItIsAndKeepsTheCellsAroundIt) {
    const struct {
        const char* name;
        const char* text;
        std::function<Refusal(Canvas&)> edit;
        const char* expected;
    } cases[] = {
        {"flip: neither the byte nor the character mirrored onto it moves", "X\x80",
         [](Canvas& canvas) {
             return Flip(canvas, {0, 0, 1, 2}, true);
         },
         "X\x80"},
        {"move onto a plain cell", "\x80.\r\n..",
         [](Canvas& canvas) {
             return Move(canvas, {0, 0, 1, 1}, {1, 0});
         },
         "\x80.\r\n.."},
        {"move with a plain cell beside it", "X\x80..",
         [](Canvas& canvas) {
             // X goes from column 0 to 2 and leaves a space behind. The byte stays at 1, and
             // column 3, where it would have landed, keeps its dot.
             return Move(canvas, {0, 0, 1, 2}, {0, 2});
         },
         " \x80X."},
        {"move whose paste falls below the canvas", "..\r\n\x80.",
         [](Canvas& canvas) {
             // The canvas has rows 0 and 1 only, so nothing is pasted and no row is added, but the
             // plain cell at column 1 of the source is still blanked.
             return Move(canvas, {1, 0, 1, 2}, {2, 0});
         },
         "..\r\n\x80 "},
        {"cut", "\x80.",
         [](Canvas& canvas) {
             // Cut reports its refusal through a pointer, so it is fetched here to fit the table's
             // signature.
             Refusal refusal = Refusal::None;
             Cut(canvas, {0, 0, 1, 2}, &refusal);
             return refusal;
         },
         "\x80 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFixture doc(c.text, TextEncoding::Utf8, PreviewRules::Modern);
        EXPECT_EQ(c.edit(doc.canvas), Refusal::BrokenCell);
        EXPECT_EQ(doc.control.Text().Text(), c.expected);
    }
}

TEST(BlockTest, PastedTextEndsRowsAtAnyLineEndAndRefusesWhatTakesNoCell) {
    // Reading \r\n as two line ends would give three rows instead of two.
    for (const char* text : {"ab\ncd", "ab\rcd", "ab\r\ncd"}) {
        const Block block = BlockOfText(text, PreviewRules::Modern, TextEncoding::Utf8);
        EXPECT_EQ(block.rows, 2) << text;
        EXPECT_EQ(block.columns, 2) << text;
    }
    DrawFixture doc("....\r\n....", TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(
        Paste(doc.canvas, BlockOfText("ab\ncd", PreviewRules::Modern, TextEncoding::Utf8), {0, 1}),
        Refusal::None);
    EXPECT_EQ(doc.control.Text().Text(), ".ab.\r\n.cd.");
    EXPECT_EQ(
        Paste(doc.canvas, BlockOfText("x\x01y", PreviewRules::Modern, TextEncoding::Utf8), {0, 0}),
        Refusal::NotDrawable);
    // The line was .ab. before this paste. The x is written, then the control character is
    // refused, and the y after it is not written either, so a and b stay.
    EXPECT_EQ(doc.Line(0), "xab.");
}

// A transparent paste leaves the cells under the block's empty ones as they are: spaces and
// hidden letters on the background a line starts in, and the blanks past a copied line's end.
// A space on a colour, an underlined space and a letter cover what is under them.
TEST(BlockTest, ATransparentPasteKeepsTheCellsUnderItsEmptyOnes) {
    // By column: a, a plain space, x in 4 on 4, a space on 4, y in 0 on 0, an underlined space and
    // a no-break space. Column 7 is past the line's end.
    const char* const copied = "a \x03"
                               "4,4x\x03"
                               "4,4 \x03"
                               "0,0y\x03\x1f \x1f\xC2\xA0";
    const struct {
        PreviewRules rules;
        const char* transparent;
    } cases[] = {
        // Colour 0 is a colour of its own under the Modern rules, which start in the defaults.
        {PreviewRules::Modern, "a#x y ##"},
        {PreviewRules::Classic, "a#x # ##"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules == PreviewRules::Modern ? "Modern" : "Classic");
        DrawFixture from(copied, TextEncoding::Utf8, c.rules);
        const Block block = Copy(from.canvas, {0, 0, 1, 8});
        DrawFixture to("########", TextEncoding::Utf8, c.rules);
        EXPECT_EQ(Paste(to.canvas, block, {0, 0}, Transparency::Transparent), Refusal::None);
        EXPECT_EQ(to.Picture()[0], c.transparent);
        to.control.Undo();
        EXPECT_EQ(Paste(to.canvas, block, {0, 0}), Refusal::None);
        // Without transparency all eight columns are replaced, and the one past the copied line's
        // end arrives as a space.
        EXPECT_EQ(to.Picture()[0], "a x y \u00A0 ");
    }
    // A full block in the colour a line starts in shows its background in the gap some clients
    // leave under it: on another background it is not empty.
    const struct {
        PreviewRules rules;
        // The Modern case gets there through reverse, \x16, which swaps the colours: 4 becomes the
        // background and the block takes the colour that was behind it.
        const char* block;
    } blocks[] = {
        {PreviewRules::Classic, "\x03"
                                "0,4\u2588"},
        {PreviewRules::Modern, "\x03"
                               "4\x16\u2588"},
    };
    for (const auto& b : blocks) {
        DrawFixture from(b.block, TextEncoding::Utf8, b.rules);
        DrawFixture to("#", TextEncoding::Utf8, b.rules);
        EXPECT_EQ(
            Paste(to.canvas, Copy(from.canvas, {0, 0, 1, 1}), {0, 0}, Transparency::Transparent),
            Refusal::None);
        EXPECT_EQ(to.Picture()[0], "\u2588") << b.block;
    }
}

// Cells copied under the Classic rules keep their colour numbers past the sixteen; pasted after
// a switch to today's rules, which read 99 as the default, the canvas holds no cell that its
// text reads otherwise.
TEST(BlockTest, APasteAfterASwitchOfRulesHoldsWhatItsTextReads) {
    DrawFixture from("\x03"
                     "99x",
                     TextEncoding::Utf8, PreviewRules::Classic);
    const Block block = Copy(from.canvas, {0, 0, 1, 1});
    DrawFixture to("#", TextEncoding::Utf8, PreviewRules::Modern);
    Paste(to.canvas, block, {0, 0});
    // Decoding the written line afresh gives a reading that does not depend on the cells the
    // canvas keeps, so a difference between the two shows up.
    const std::vector<Cell> read =
        DecodeCells(to.Line(0), PreviewRules::Modern, TextEncoding::Utf8);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(SameLook(read[0], to.canvas.At({0, 0}).look)) << to.Line(0);
}

TEST(BlockTest, APasteIntoAnotherEncodingTakesWhatTheCodePageHolds) {
    DrawFixture from("ab\xE2\x96\x88", TextEncoding::Utf8, PreviewRules::Classic);
    DrawFixture to("....", TextEncoding::Windows1252, PreviewRules::Classic);
    const Block block = Copy(from.canvas, {0, 0, 1, 3});
    EXPECT_EQ(Paste(to.canvas, block, {0, 0}), Refusal::NotInCodePage);
    // Windows-1252 has no full block, so the paste is refused at the third column, after a and b
    // were written.
    EXPECT_EQ(to.Line(0), "ab..");
    EXPECT_EQ(Paste(to.canvas, Copy(from.canvas, {0, 0, 1, 2}), {0, 2}), Refusal::None);
    EXPECT_EQ(to.Line(0), "abab");
}

} // namespace
