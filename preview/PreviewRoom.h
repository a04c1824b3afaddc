#pragma once

#include "model/LinesLeftOut.h"
#include "model/PopupArrays.h"

#include <string>
#include <string_view>

// How much grid a preview takes. Art holds lines of hundreds of thousands of characters; the
// preview shows each of them whole, within a grid of at most this many cells kept in an export,
// which takes about 80 bytes a cell to keep every cell's look apart; rows that repeat are kept
// once.
inline constexpr long long PreviewCellLimit = 1LL << 23;
// The window's grid grows with the rows written, at 8 bytes a cell, while it stores up to this
// many: 256 MB, room for 100,000 lines of art of 200 characters at 80 columns; rows that repeat
// are stored once.
inline constexpr long long WindowPreviewCellLimit = 1LL << 25;

// The cells a prepared line may take: no character takes more cells than it has bytes, and
// control bytes take none (codes are read; the console drops or carries out the rest).
long long CellsAtMost(std::string_view line);
// The rows it may take after a prefix of that many bytes, its line break included; a line feed
// starts a row of its own.
long long RowsAtMost(std::string_view line, int prefix, int cols);
// Whether those rows are fewer than `rows`; the line is counted only when its bytes could take
// that many, each byte a cell and a line feed at once.
bool RowsFewerThan(std::string_view line, int prefix, int cols, long long rows);
// The same for every line of the popup, and the row the cursor ends on.
long long RowsAtMost(const PopupLineArray& lines, int prefix, int cols);
// The most rows a grid of that many columns may have.
int RowLimit(int cols);

// "only the first 41 of 101 lines: the rest would take more than ...", for a preview or an
// export that stopped at its limit of cells.
std::string LinesBeyondTheLimit(int shown, int total, long long cellLimit);
