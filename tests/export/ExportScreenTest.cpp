#include "export/ExportScreen.h"

#include <gtest/gtest.h>

namespace {

constexpr ColorValue Unwritten = 0xFF000000u;
constexpr ColorValue Red = 0x0000FFu;
constexpr ColorValue Blue = 0xFF0000u;

// The characters of a row of the grid, and each cell's foreground as R, B or '.' for another.
std::string Shown(const std::vector<ExportCell>& row) {
    std::string text, fores;
    for (const ExportCell& cell : row) {
        text += static_cast<char>(cell.character);
        fores += cell.fore == qRgb(255, 0, 0) ? 'R' : cell.fore == qRgb(0, 0, 255) ? 'B' : '.';
    }
    return text + "|" + fores;
}

ExportScreen& Blank(ExportScreen& screen, int cols, int rows) {
    screen.SetColors(Black, Unwritten);
    screen.SetCols(cols);
    screen.SetRows(rows);
    screen.Clear();
    return screen;
}

} // namespace

// Each cell keeps the look it was written in, across a wrap and a move of rows; the row a move
// leaves takes the look in force, as in the window; a grid blanked whole forgets the looks of
// what it held before.
TEST(ExportScreen, CellsKeepTheirLookThroughWrapsMovesAndClears) {
    ExportScreen screen;
    Blank(screen, 4, 3);
    screen.SetColors(Red, White);
    screen.Write("abc");
    screen.SetColors(Blue, White);
    screen.SetStyle(true, false, false, false);
    screen.Write("de");
    screen.MoveRows(0, 1, 2);
    ExportGrid grid = BlankGrid({Black, White});
    EXPECT_EQ(screen.AppendWrittenRows(3, 0, Unwritten, grid), 9);
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(Shown(grid.rows[0]), "    |BBBB");
    EXPECT_EQ(Shown(grid.rows[1]), "abcd|RRRB");
    EXPECT_EQ(Shown(grid.rows[2]), "e|B");
    EXPECT_TRUE(grid.rows[2][0].bold);
    EXPECT_FALSE(grid.rows[1][0].bold);
    EXPECT_EQ(screen.StylesUsed(), 0b11u);

    Blank(screen, 4, 3);
    screen.SetColors(Red, White);
    screen.Write("x");
    grid.rows.clear();
    screen.AppendWrittenRows(1, 0, Unwritten, grid);
    EXPECT_EQ(Shown(grid.rows[0]), "x|R");
}
