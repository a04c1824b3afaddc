#pragma once

#include "cells/Cell.h"
#include "model/TextEncoding.h"
#include "picture/PictureOptions.h"
#include "preview/PreviewRules.h"

#include <vector>

// The cells that show a grid of palette indexes (TransparentPixel where nothing shows), row after
// row: a pixel a cell as its background, two stacked pixels a cell as ▀ or ▄ on a background,
// or four as a quarter block in two colours. A colour the cell before already holds is kept
// where a form allows it (█ on the background before, ▄ instead of ▀), so that fewer codes are
// written. Transparent pixels show the background a line starts on: the default under today's
// rules, white under the Classic ones; blank cells of it at a line's end are left out.
std::vector<std::vector<Cell>> CellsOfPixels(const std::vector<int>& indexes, int width, int height,
                                             CellForm form, TextEncoding encoding,
                                             PreviewRules rules);
