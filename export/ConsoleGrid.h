#pragma once

#include "export/ExportGrid.h"
#include "model/DefaultColours.h"

class ColorScreen;

// The one place that knows how the console keeps its cells: reads rows [0, rowCount) from
// column firstCol on. A cell whose background is unwrittenMark, a colour no code can give, was
// blanked and never written; it reads as a blank in the `blank` colours, which the grid keeps.
ExportGrid GridFromScreen(const ColorScreen& screen, int rowCount, int firstCol,
                          ColorValue unwrittenMark, const DefaultColours& blank);
