#pragma once

#include "export/ExportGrid.h"
#include "model/DefaultColours.h"

class ColorScreen;

// The one place that knows how the console keeps its cells: appends rows [0, rowCount) of the
// screen, from column firstCol on, to the grid, each ending at its last written cell. A cell
// whose background is unwrittenMark, a colour no code can give, was blanked and never written;
// it reads as a blank in the grid's blank colours. Returns how many cells the rows hold.
long long AppendWrittenRows(const ColorScreen& screen, int rowCount, int firstCol,
                            ColorValue unwrittenMark, ExportGrid& grid);
// An empty grid in the colours a line starts in.
ExportGrid BlankGrid(const DefaultColours& blank);
