/*
 * Works out where a window's origin over a grid may stand and where commands or the cursor would
 * take it. The command and track methods only compute a wanted origin, which may lie out of range
 * until MoveTo clamps it to the limits that the fitting methods set.
 */
#include "console/ViewScroll.h"

#include <algorithm>

void ViewScroll::Fit(int visibleCols, int visibleRows, int cols, int rows) {
    visibleCols_ = visibleCols;
    visibleRows_ = visibleRows;
    maxCol_ = std::max(0, cols - visibleCols_);
    maxRow_ = std::max(0, rows - visibleRows_);
}

void ViewScroll::CutTo(int cols, int rows) {
    maxCol_ = std::min(maxCol_, std::max(0, cols - visibleCols_));
    maxRow_ = std::min(maxRow_, std::max(0, rows - visibleRows_));
}

bool ViewScroll::MoveTo(int col, int row) {
    col = std::max(0, std::min(col, maxCol_));
    row = std::max(0, std::min(row, maxRow_));
    if (col == col_ && row == row_)
        return false;
    col_ = col;
    row_ = row;
    return true;
}

int ViewScroll::CommandTarget(int bar, int code, int position) const {
    const bool horizontal = bar == sbHorizontal;
    const int current = horizontal ? col_ : row_;
    // A horizontal page is half the window, a vertical one all of it: 40 columns of 80, but 25
    // rows of 25.
    const int page = horizontal ? visibleCols_ / 2 : visibleRows_;
    switch (code) {
    case SB_LINEUP:
        return current - 1;
    case SB_LINEDOWN:
        return current + 1;
    case SB_PAGEUP:
        return current - page;
    case SB_PAGEDOWN:
        return current + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return position;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return horizontal ? maxCol_ : maxRow_;
    default:
        return current;
    }
}

int ViewScroll::TrackCol(int col) const {
    // With 80 columns shown from 0, column 100 gives max(21, 0) = 21; from 30, column 10 gives
    // max(-69, 10) = 10.
    return std::max(col - visibleCols_ + 1, std::min(col_, col));
}

int ViewScroll::TrackRow(int row) const {
    return std::max(row - visibleRows_ + 1, std::min(row_, row));
}

int ViewScroll::MergeColLimit(int cols) const {
    return std::min(visibleCols_, cols) / 2;
}

int ViewScroll::MergeRowLimit(int rows) const {
    return std::min(visibleRows_, rows) / 2;
}
