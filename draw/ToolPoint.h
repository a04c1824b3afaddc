#pragma once

#include "draw/CanvasGeometry.h"

// Where the mouse or the cell cursor is: a cell, and the half of it for half-block drawing.
struct ToolPoint {
    CanvasPoint cell;
    bool lowerHalf = false;
    int PixelRow() const { return cell.row * 2 + (lowerHalf ? 1 : 0); }
};
