#pragma once

#include <algorithm>
#include <cstdlib>

// The cells written since the window last caught up, as one box in grid cells: columns
// [ColFrom, ColTo) over rows RowFrom to RowTo. Rows follow the text when the ring turns.
class Damage {
public:
    bool Empty() const { return colTo_ <= colFrom_; }
    int ColFrom() const { return colFrom_; }
    int ColTo() const { return colTo_; }
    int RowFrom() const { return rowFrom_; }
    int RowTo() const { return rowTo_; }

    // Widens the box by a span of one row; true when the box was empty, so that the window is
    // asked once to catch up.
    bool Add(int row, int fromCol, int toCol) {
        if (Empty()) {
            colFrom_ = fromCol;
            colTo_ = toCol;
            rowFrom_ = rowTo_ = row;
            return true;
        }
        colFrom_ = std::min(colFrom_, fromCol);
        colTo_ = std::max(colTo_, toCol);
        rowFrom_ = std::min(rowFrom_, row);
        rowTo_ = std::max(rowTo_, row);
        return false;
    }
    void ScrollUp(int rows) {
        rowFrom_ -= rows;
        rowTo_ -= rows;
    }
    void Reset() { colFrom_ = colTo_ = 0; }

private:
    int colFrom_ = 0;
    int colTo_ = 0;
    int rowFrom_ = 0;
    int rowTo_ = 0;
};

// A scroll of the view waiting for the event loop, in cells. Scrolls merge into it while the
// sum stays under a limit each way; beyond that the sum is due at once.
class PendingScroll {
public:
    bool Pending() const { return pending_; }
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }

    // Takes the waiting scroll into dc and dr. When the sum stays under the limits it waits
    // instead (unless it is none) and true is returned; otherwise nothing waits and the caller
    // scrolls by dc and dr at once.
    bool Merge(int& dc, int& dr, int colLimit, int rowLimit) {
        if (pending_) {
            pending_ = false;
            dc += cols_;
            dr += rows_;
        }
        if (std::abs(dc) >= colLimit || std::abs(dr) >= rowLimit)
            return false;
        if (dc != 0 || dr != 0) {
            cols_ = dc;
            rows_ = dr;
            pending_ = true;
        }
        return true;
    }
    // Hands the waiting scroll over and forgets it; false when none waits.
    bool Take(int& dc, int& dr) {
        if (!pending_)
            return false;
        pending_ = false;
        dc = cols_;
        dr = rows_;
        return true;
    }

private:
    bool pending_ = false;
    int cols_ = 0;
    int rows_ = 0;
};
