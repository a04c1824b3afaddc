#pragma once

#include <algorithm>
#include <cstdlib>

// A cell of the canvas: its row is the document's line, its column the cell column in that line.
struct CanvasPoint {
    int row = 0;
    int column = 0;
    friend bool operator==(CanvasPoint, CanvasPoint) = default;
};

// A block of cells, never empty.
struct CanvasRect {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;

    int Bottom() const { return row + rows - 1; }
    int Right() const { return column + columns - 1; }
    bool Contains(CanvasPoint at) const {
        return at.row >= row && at.row <= Bottom() && at.column >= column && at.column <= Right();
    }
};

// The block with these two corners, in either order.
inline CanvasRect SpanOf(CanvasPoint a, CanvasPoint b) {
    return {std::min(a.row, b.row), std::min(a.column, b.column), std::abs(a.row - b.row) + 1,
            std::abs(a.column - b.column) + 1};
}
