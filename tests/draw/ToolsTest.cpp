#include "draw/Tools.h"
#include "cells/CellDecoder.h"
#include "draw/HalfBlock.h"
#include "draw/TextCursor.h"
#include "model/Palette.h"
#include "tests/draw/DrawFixture.h"
#include "tests/support/CaretCodes.h"

#include <gtest/gtest.h>

namespace {

using Picture = std::vector<std::string>;

const CellColor Red = IndexedColor(4);
const CellColor Blue = IndexedColor(2);
const CellColor White = IndexedColor(0);

std::string Blank(int rows, int columns) {
    std::string text;
    for (int row = 0; row < rows; ++row)
        text +=
            std::string(static_cast<std::size_t>(columns), '.') + (row + 1 < rows ? "\r\n" : "");
    return text;
}

TEST(ToolsTest, LinesAndRectanglesPaintTheirCellsInsideTheCanvas) {
    const struct {
        const char* name;
        std::function<Refusal(Canvas&)> draw;
        Picture expected;
    } cases[] = {
        {"flat line",
         [](Canvas& c) {
             return DrawLine(c, {1, 1}, {1, 4}, Pencil('#', Red, Blue));
         },
         {"......", ".####.", "......", "......"}},
        {"steep line backwards",
         [](Canvas& c) {
             return DrawLine(c, {3, 2}, {0, 0}, Pencil('#', Red, Blue));
         },
         {"#.....", ".#....", ".#....", "..#..."}},
        {"line leaving the canvas",
         [](Canvas& c) {
             return DrawLine(c, {2, 3}, {2, 40}, Pencil('#', Red, Blue));
         },
         {"......", "......", "...###", "......"}},
        {"outline",
         [](Canvas& c) {
             return DrawRectangle(c, SpanOf({3, 4}, {0, 1}), Pencil('#', Red, Blue), false);
         },
         {".####.", ".#..#.", ".#..#.", ".####."}},
        {"filled",
         [](Canvas& c) {
             return FillRect(c, {1, 2, 2, 3}, Pencil('#', Red, Blue));
         },
         {"......", "..###.", "..###.", "......"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFixture doc(Blank(4, 6), TextEncoding::Utf8, PreviewRules::Modern);
        EXPECT_EQ(c.draw(doc.canvas), Refusal::None);
        EXPECT_EQ(doc.Picture(), c.expected);
        // The whole shape is one undo step.
        doc.control.Undo();
        EXPECT_EQ(doc.control.Text().Text(), Blank(4, 6));
    }
}

TEST(ToolsTest, FloodFillTakesTheCellsJoinedByEdgesThatLookTheSame) {
    // Walls of another character and of another colour, and a diagonal gap that does not leak.
    const std::string text = "...#....\r\n"
                             "..#.\x03"
                             "4.\x03...\r\n"
                             "##......\r\n"
                             "....";
    DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(FloodFill(doc.canvas, {1, 3}, Pencil('o', Red, Blue)), Refusal::None);
    EXPECT_EQ(doc.Picture(), (Picture{"...#oooo", "..#o.ooo", "##oooooo", "oooo    "}));
    // The blank cells past a short line are one more area.
    EXPECT_EQ(FloodFill(doc.canvas, {3, 6}, Brush(Red)), Refusal::None);
    EXPECT_EQ(doc.canvas.At({3, 4}).look.back, Red);
    EXPECT_FALSE(doc.canvas.At({3, 7}).pastLine);
    EXPECT_EQ(doc.canvas.At({3, 3}).look.back, Blue);
    doc.control.Undo();
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
    EXPECT_EQ(FloodFill(doc.canvas, {0, 0}, Brush(Red)), Refusal::None);
    EXPECT_EQ(doc.canvas.At({1, 1}).look.back, Red);
    EXPECT_NE(doc.canvas.At({2, 0}).look.back, Red);
    // Filling with the look the cells already have changes nothing.
    EXPECT_EQ(FloodFill(doc.canvas, {0, 0}, Brush(Red)), Refusal::None);
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
}

// Cells that show one solid colour look alike whatever they are made of: a space, letters in the
// colour of their background (art fills areas so), half blocks whose two halves are one colour
// and full blocks; letters that show are walls.
TEST(ToolsTest, FloodFillFollowsWhatShows) {
    const std::string text = CaretCodes("^C4,4hello^C1,4  ^C4\u2580\u2584\u2588^C2,2 ^C1,4x\r\n"
                                        "^C1,4 ^C4,4abc^C9,4Z");
    DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    const CellColor Green = IndexedColor(9);
    EXPECT_EQ(FloodFill(doc.canvas, {0, 2}, Pencil(U' ', Green, Green)), Refusal::None);
    Cell greenBlank;
    greenBlank.back = Green;
    const auto solid = [&](int row, int column) {
        return LooksAlike(doc.canvas.At({row, column}).look, greenBlank);
    };
    for (int column = 0; column < 10; ++column)
        EXPECT_TRUE(solid(0, column)) << column;
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(solid(1, column)) << column;
    EXPECT_EQ(doc.canvas.At({0, 10}).look.back, Blue);
    EXPECT_EQ(doc.canvas.At({0, 11}).look.character, U'x');
    EXPECT_EQ(doc.canvas.At({0, 11}).look.back, Red);
    EXPECT_EQ(doc.canvas.At({1, 4}).look.back, Red);
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
}

// A paint that leaves a cell looking as the seed did paints it once and goes on: full blocks keep
// their look under a new background, and the fill still ends.
TEST(ToolsTest, AFillEndsWhenAPaintedCellStillLooksLikeTheSeed) {
    DrawFixture doc(CaretCodes("^C4,2\u2588^C1,4 ^C4,3\u2588\r\n^C4,4\u2588"), TextEncoding::Utf8,
                    PreviewRules::Modern);
    const CellColor Green = IndexedColor(9);
    EXPECT_EQ(FloodFill(doc.canvas, {0, 1}, Brush(Green)), Refusal::None);
    for (const CanvasPoint at : {CanvasPoint{0, 0}, {0, 1}, {0, 2}, {1, 0}})
        EXPECT_EQ(doc.canvas.At(at).look.back, Green) << at.row << "," << at.column;
}

TEST(ToolsTest, FloodFillStopsAtWideCharactersMarksAndBrokenBytes) {
    // A wide character, a letter with a mark and a broken byte in rows of dots.
    const std::string text = "..\xE5\xAD\x97..e\xCC\x81.\xFF..\r\n"
                             "..\xE5\xAD\x97.\xE5\xAD\x97";
    DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(FloodFill(doc.canvas, {0, 4}, Pencil('o', Red, Blue)), Refusal::None);
    EXPECT_EQ(doc.Picture(), (Picture{"..\xE5\xAD\x97oo"
                                      "e\xCC\x81.\xEF\xBF\xBD..",
                                      "..\xE5\xAD\x97o\xE5\xAD\x97    "}));
    EXPECT_EQ(FloodFill(doc.canvas, {0, 7}, Pencil('x', Red, Blue)), Refusal::None);
    EXPECT_EQ(doc.Picture()[0], "..\xE5\xAD\x97oo"
                                "e\xCC\x81x\xEF\xBF\xBD..");
    EXPECT_NE(doc.Line(0).find('\xFF'), std::string::npos);
    // Wide characters join through the halves they share: the one above, not the one beside.
    EXPECT_EQ(FloodFill(doc.canvas, {1, 3}, Brush(Red)), Refusal::None);
    EXPECT_EQ(doc.canvas.At({0, 2}).look.back, Red);
    EXPECT_EQ(doc.canvas.At({1, 2}).look.back, Red);
    EXPECT_NE(doc.canvas.At({1, 5}).look.back, Red);
    for (int step = 0; step < 3; ++step)
        doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
}

TEST(ToolsTest, AFillOfLongRowsTakesExactlyTheCellsJoinedToTheSeed) {
    // Walls scattered over rows of a hundred dots, so that runs of dots start and end at every
    // offset; one row ends in a letter with a mark, which lays its row out otherwise.
    constexpr int rows = 14;
    constexpr int columns = 100;
    std::vector<std::string> grid(rows, std::string(columns, '.'));
    std::uint32_t random = 7;
    for (std::string& row : grid) {
        for (char& cell : row) {
            random = random * 1103515245u + 12345u;
            if ((random >> 16) % 7 == 0)
                cell = '#';
        }
    }
    grid[0][0] = '.';
    const std::string marked = "#e\xCC\x81";
    std::string text;
    for (int row = 0; row < rows; ++row)
        text += grid[static_cast<std::size_t>(row)] + (row == 5 ? marked : "") +
                (row + 1 < rows ? "\r\n" : "");
    // The cells joined to the first by edges, found one by one.
    std::vector<CanvasPoint> reach{{0, 0}};
    grid[0][0] = 'o';
    while (!reach.empty()) {
        const CanvasPoint at = reach.back();
        reach.pop_back();
        for (const CanvasPoint next :
             {CanvasPoint{at.row - 1, at.column}, CanvasPoint{at.row + 1, at.column},
              CanvasPoint{at.row, at.column - 1}, CanvasPoint{at.row, at.column + 1}}) {
            if (next.row >= 0 && next.row < rows && next.column >= 0 && next.column < columns &&
                grid[static_cast<std::size_t>(next.row)][static_cast<std::size_t>(next.column)] ==
                    '.') {
                grid[static_cast<std::size_t>(next.row)][static_cast<std::size_t>(next.column)] =
                    'o';
                reach.push_back(next);
            }
        }
    }
    Picture expected;
    for (int row = 0; row < rows; ++row)
        expected.push_back(grid[static_cast<std::size_t>(row)] + (row == 5 ? marked : "  "));

    DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(FloodFill(doc.canvas, {0, 0}, Pencil('o', Red, Blue)), Refusal::None);
    EXPECT_EQ(doc.Picture(), expected);
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
}

TEST(ToolsTest, AFillPaintsEachCellOfALongRunAsItself) {
    // Spaces on one background whose hidden text colours differ, and a broken byte among them
    // that the row below goes around: the fill takes every space, keeps each one's own text
    // colour and leaves the byte alone.
    const std::string text = "\x03"
                             "4,2" +
                             std::string(40, ' ') +
                             "\x03"
                             "5" +
                             std::string(40, ' ') + "\xFF" + std::string(40, ' ') +
                             "\r\n\x03"
                             "4,2" +
                             std::string(121, ' ');
    DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(FloodFill(doc.canvas, {0, 0}, Brush(Red)), Refusal::None);
    for (const int column : {0, 39, 40, 79, 81, 120}) {
        EXPECT_EQ(doc.canvas.At({0, column}).look.back, Red) << column;
        EXPECT_EQ(doc.canvas.At({0, column}).look.fore, IndexedColor(column < 40 ? 4 : 5))
            << column;
    }
    EXPECT_FALSE(doc.canvas.At({0, 80}).editable);
    EXPECT_NE(doc.Line(0).find('\xFF'), std::string::npos);
}

TEST(ToolsTest, AFillOfThousandsOfRowsIsWrittenBackWholeAsOneUndoStep) {
    // More rows than the canvas keeps read, so the fill is written back in parts.
    const std::string text = Blank(10000, 8);
    DrawFixture doc(text, TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(FillRect(doc.canvas, {1, 2, 9998, 2}, Pencil('x', Red, Blue)), Refusal::None);
    const std::string filled = doc.Line(5000);
    EXPECT_NE(filled, "........");
    for (int row = 1; row < 9999; ++row)
        ASSERT_EQ(doc.Line(row), filled) << row;
    EXPECT_EQ(doc.Line(0), "........");
    EXPECT_EQ(doc.canvas.At({9998, 3}).characters, U"x");
    EXPECT_EQ(doc.canvas.At({9998, 4}).characters, U".");
    doc.control.Undo();
    EXPECT_EQ(doc.control.Text().Text(), text);
}

TEST(ToolsTest, HalfBlocksKeepTheOtherPixelOfTheCell) {
    DrawFixture doc(Blank(2, 3), TextEncoding::Utf8, PreviewRules::Classic);
    const struct {
        CanvasPoint pixel;
        CellColor colour;
        const char* cell;
    } steps[] = {
        {{0, 0}, Red, "\u2580"}, {{1, 0}, Blue, "\u2580"}, {{0, 0}, Blue, " "},
        {{3, 1}, Red, "\u2584"}, {{2, 1}, Red, " "},
    };
    std::vector<std::vector<CellColor>> pixels(4, std::vector<CellColor>(3, White));
    for (const auto& step : steps) {
        ASSERT_EQ(PutPixel(doc.canvas, step.pixel, step.colour), Refusal::None);
        pixels[static_cast<std::size_t>(step.pixel.row)]
              [static_cast<std::size_t>(step.pixel.column)] = step.colour;
        std::string shown;
        for (const char32_t c : doc.canvas.At({step.pixel.row / 2, step.pixel.column}).characters)
            utf8::Append(shown, c);
        EXPECT_EQ(shown, step.cell);
        // Pixels above and below the canvas are those of a blank cell.
        for (int row = -1; row <= 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                EXPECT_EQ(
                    PixelAt(doc.canvas, {row, column}),
                    row < 0 || row >= 4
                        ? White
                        : pixels[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                    << row << "," << column;
            }
        }
    }
    // A pixel line crosses the rows of cells, one change.
    DrawFixture line(Blank(2, 4), TextEncoding::Utf8, PreviewRules::Modern);
    EXPECT_EQ(DrawPixelLine(line.canvas, {0, 0}, {3, 3}, Red), Refusal::None);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(PixelAt(line.canvas, {row, column}),
                      row == column ? Red : ShownDefaultBackground);
    }
    line.control.Undo();
    EXPECT_EQ(line.control.Text().Text(), Blank(2, 4));
}

TEST(ToolsTest, ANewLineGoesUnderWhereTypingOnTheRowBegan) {
    DrawFixture doc(Blank(4, 8), TextEncoding::Utf8, PreviewRules::Modern);
    TextCursor cursor;
    const auto type = [&](std::u32string_view text) {
        for (const char32_t c : text)
            ASSERT_EQ(cursor.Type(doc.canvas, c, Pencil(' ', Red, Blue)), Refusal::None);
    };
    cursor.MoveTo({0, 0});
    // Arrows before typing place where the row's typing begins; arrows that mend what was
    // typed do not.
    cursor.Move(doc.canvas, 0, 2);
    type(U"abc");
    cursor.Move(doc.canvas, 0, -2);
    type(U"X");
    cursor.NewLine(doc.canvas);
    EXPECT_EQ(cursor.At(), (CanvasPoint{1, 2}));
    cursor.Move(doc.canvas, 0, 1);
    type(U"d");
    cursor.NewLine(doc.canvas);
    EXPECT_EQ(cursor.At(), (CanvasPoint{2, 3}));
    EXPECT_EQ(doc.Picture(), (Picture{"..aXc...", "...d....", "........", "........"}));
}

TEST(ToolsTest, TheTextCursorTypesStepsBackAndStartsNewLines) {
    DrawFixture doc(Blank(2, 6), TextEncoding::Utf8, PreviewRules::Modern);
    TextCursor cursor;
    cursor.MoveTo({0, 1});
    for (const char32_t c : std::u32string(U"a\u4E2Db"))
        EXPECT_EQ(cursor.Type(doc.canvas, c, Pencil(' ', Red, Blue)), Refusal::None);
    EXPECT_EQ(cursor.At(), (CanvasPoint{0, 5}));
    cursor.Backspace(doc.canvas);
    cursor.Backspace(doc.canvas);
    EXPECT_EQ(cursor.At(), (CanvasPoint{0, 2}));
    EXPECT_EQ(cursor.Type(doc.canvas, U'\u2588', Pencil(' ', Red, Blue)), Refusal::None);
    cursor.NewLine(doc.canvas);
    EXPECT_EQ(cursor.Type(doc.canvas, U'\x7F', Pencil(' ', Red, Blue)), Refusal::NotDrawable);
    EXPECT_EQ(cursor.Type(doc.canvas, U'z', Pencil(' ', Red, Blue)), Refusal::None);
    EXPECT_EQ(doc.Picture(), (Picture{".a\u2588  .", ".z...."}));
    EXPECT_EQ(doc.canvas.At({0, 1}).look.fore, Red);
}

// Backspace blanks a cell on the background it showed, and the line written reads back so: the
// default background stays the default, and a reversed cell keeps the colour it showed behind.
TEST(ToolsTest, BackspaceKeepsTheBackgroundAsWritten) {
    const struct {
        const char* line;
        const char* shows;
    } cases[] = {
        {"ab", "the default background"},
        {"^C4,2ab", "colour 2"},
        {"^C4^Vab", "colour 4, reversed"},
        {"^C99,4^Vab", "the default text colour, reversed"},
        {"^D102030^Vab", "a hex colour, reversed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        DrawFixture doc(CaretCodes(c.line), TextEncoding::Utf8, PreviewRules::Modern);
        const CellColor shown = BackgroundOf(doc.canvas.At({0, 1}).look);
        TextCursor cursor;
        cursor.MoveTo({0, 2});
        cursor.Backspace(doc.canvas);
        const std::vector<Cell> read =
            DecodeCells(doc.Line(0), PreviewRules::Modern, TextEncoding::Utf8);
        ASSERT_EQ(read.size(), 2u) << doc.Line(0);
        EXPECT_EQ(read[1].character, U' ');
        EXPECT_EQ(BackgroundOf(read[1]), shown) << doc.Line(0);
    }
}

} // namespace
