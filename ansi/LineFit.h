#pragma once

#include "cells/Cell.h"
#include "preview/PreviewRules.h"

#include <string>
#include <vector>

// What fitting a line into one IRC message cost it.
struct LineFitCost {
    // Colours that now show as a colour near them.
    int coloursMerged = 0;
    // Cells left out at the line's end.
    int cellsCut = 0;
};

// Writes the cells in the shortest codes within `room` bytes, giving up as little as it can: the
// two closest colours of the line (as the eye sees them, in OKLab) become the one more cells show,
// again and again while the line is too long, and cells are cut from its end only when its
// characters alone, or in one colour, take more than the room. Colours other than the palette's
// indexes stay as they are.
LineFitCost FitLine(std::vector<Cell>& cells, PreviewRules rules, int room, std::string& text);
