#pragma once

#include "console/ConsoleTypes.h"

// Which cells of the grid a window shows, and the arithmetic of moving them: the origin at
// the window's top left, the whole cells that fit, and how far the origin may go. The origin
// is in grid rows, so it moves up with every ring turn and may stand above row 0 until the
// scroll that follows the turn is carried out.
class ViewScroll {
public:
    int Col() const { return col_; }
    int Row() const { return row_; }
    int MaxCol() const { return maxCol_; }
    int MaxRow() const { return maxRow_; }
    int VisibleCols() const { return visibleCols_; }
    int VisibleRows() const { return visibleRows_; }

    // A window of this many whole cells over a grid of this size.
    void Fit(int visibleCols, int visibleRows, int cols, int rows);
    // A grid of a new size under the last window's cells: the ranges only shrink to it.
    void CutTo(int cols, int rows);
    // A grid that took or dropped rows at its end under the window's cells: the rows the
    // origin may reach follow it.
    void RowsChanged(int rows) { maxRow_ = rows > visibleRows_ ? rows - visibleRows_ : 0; }
    // The origin, clamped to the ranges; false when it stays where it was.
    bool MoveTo(int col, int row);
    // Back to the top left whatever the ranges.
    void Home() { col_ = row_ = 0; }
    // The ring turned: the text moved up this many rows, and the origin with it.
    void RowsScrolled(int rows) { row_ -= rows; }

    // Where a scroll command takes the origin along its bar, before clamping; a code that names
    // no command leaves it.
    int CommandTarget(int bar, int code, int position) const;
    // The nearest origin whose whole visible cells hold this cell, before clamping.
    int TrackCol(int col) const;
    int TrackRow(int row) const;
    // Scrolls smaller than these each way wait, merged, for the event loop: half the window, or
    // half the grid when the window is larger.
    int MergeColLimit(int cols) const;
    int MergeRowLimit(int rows) const;

private:
    int col_ = 0;
    int row_ = 0;
    int maxCol_ = 0;
    int maxRow_ = 0;
    int visibleCols_ = 0;
    int visibleRows_ = 0;
};
