#pragma once

#include "cells/NearestColour.h"
#include "model/WorkProgress.h"
#include "picture/PictureOptions.h"
#include "picture/PixelGrid.h"

#include <vector>

// Marks a transparent pixel among the palette indexes.
inline constexpr int TransparentPixel = -1;

// The palette index of every pixel of the grid, row after row, TransparentPixel where it is not
// opaque. With a block of 2, each 2 x 2 block of pixels (a cell of quarter blocks) takes at most
// two colours, the pair that shows its four pixels best; with 1 each pixel is free. The grid's
// sides are multiples of the block. A stop asked for raises WorkStopped.
std::vector<int> ChooseColours(const PixelGrid& grid, const NearestColour& palette,
                               Dithering dithering, int block, WorkProgress* progress);
