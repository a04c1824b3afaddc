#pragma once

#include "model/PopupArrays.h"

#include <string>

// How much grid a preview takes. Art holds lines of hundreds of thousands of characters; the
// preview shows each of them whole, within a grid of at most this many cells: 64 MB in the
// window, and about ten times that in an export, which keeps every cell's look apart.
inline constexpr long long PreviewCellLimit = 1LL << 23;

// The cells a prepared line may take: no character takes more cells than it has bytes, and
// control bytes take none (codes are read; the console drops or carries out the rest).
long long CellsAtMost(const std::string& line);
// The rows it may take after a prefix of that many bytes, its line break included; a line feed
// starts a row of its own.
long long RowsAtMost(const std::string& line, int prefix, int cols);
// The same for every line of the popup, and the row the cursor ends on.
long long RowsAtMost(const PopupLineArray& lines, int prefix, int cols);
// The most rows a grid of that many columns may have.
int RowLimit(int cols);

// "only the first 41 of 101 lines: the rest would take more than ...", for a preview or an
// export that stopped at the limit.
std::string LinesBeyondTheLimit(int shown, int total);
// A number with its thousands set apart: 16,777,216.
std::string Grouped(long long number);
