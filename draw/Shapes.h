#pragma once

#include "draw/CanvasGeometry.h"

#include <cstdlib>

// The points of the shapes the tools draw, for cells and for half-block pixels alike.

// Bresenham's line from one point to the other, both included.
template <typename Plot> void ForEachLinePoint(CanvasPoint from, CanvasPoint to, Plot&& plot) {
    const int dx = std::abs(to.column - from.column);
    const int dy = -std::abs(to.row - from.row);
    const int stepX = from.column < to.column ? 1 : -1;
    const int stepY = from.row < to.row ? 1 : -1;
    int error = dx + dy;
    CanvasPoint at = from;
    for (;;) {
        plot(at);
        if (at == to)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.row += stepY;
        }
    }
}

// Every point of a rectangle, or only those of its edges, each once.
template <typename Plot> void ForEachRectanglePoint(CanvasRect rect, bool filled, Plot&& plot) {
    for (int row = rect.row; row <= rect.Bottom(); ++row) {
        const bool edgeRow = row == rect.row || row == rect.Bottom();
        for (int column = rect.column; column <= rect.Right(); ++column) {
            if (filled || edgeRow || column == rect.column || column == rect.Right())
                plot(CanvasPoint{row, column});
        }
    }
}
