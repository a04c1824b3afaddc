#pragma once

#include "draw/Canvas.h"
#include "draw/CanvasGeometry.h"
#include "draw/CanvasPalette.h"

// Half-block drawing: each cell is two stacked pixels, the upper one in pixel row 2 * row and
// the lower one in 2 * row + 1. A cell shows them with ▀ (upper in the text colour), ▄ (lower in
// the text colour), █ (both) or a space (both in the background); any other character counts as
// two pixels of its background. Pixels are shown colours (TextColorOf): DefaultColor is the
// default text colour and ShownDefaultBackground the default background.
CellColor PixelAt(const Canvas& canvas, CanvasPoint pixel);
// Sets one pixel, keeping the other, with the form that changes fewest colours.
Refusal PutPixel(Canvas& canvas, CanvasPoint pixel, CellColor colour);
Refusal DrawPixelLine(Canvas& canvas, CanvasPoint from, CanvasPoint to, CellColor colour);
Refusal DrawPixelRectangle(Canvas& canvas, CanvasRect pixels, CellColor colour, bool filled);
