#pragma once

// Where the main window's console shows its cells, in the window's client area: the grid starts
// at (9, 184), and a cell of the fixedsys face is 8 pixels wide.
constexpr int ConsoleLeft = 9;
constexpr int ConsoleTop = 184;
constexpr int ConsoleCellWidth = 8;

// The left edge of a cell in the given column.
constexpr int ConsoleCellX(int column) {
    return ConsoleLeft + column * ConsoleCellWidth;
}
// Just below the top edge of the first row, where no glyph reaches.
constexpr int ConsoleFirstRowY = ConsoleTop + 2;
