#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The cells of one UTF-8 line, counted once and kept at checkpoints a few kilobytes apart, so
// that the cell of a column and the column of a cell cost a short walk from the nearest checkpoint
// instead of one from the line's start: a line of art may hold ten megabytes. Counting goes only
// as far as asked, and an edit keeps what lies before it.
class LineCells {
public:
    struct Point {
        std::size_t column; // a byte offset at a character boundary
        int cell;           // cells before it
    };

    // Forgets what was counted from the column on, where the line changed.
    void ForgetFrom(std::size_t column);

    // Cells before a column, which must be a character boundary.
    int CellOf(std::string_view line, std::size_t column);
    // The last checkpoint at or before a cell: where a walk to that cell starts.
    Point Before(std::string_view line, int cell);
    // The last checkpoint at or before a column.
    Point BeforeColumn(std::string_view line, std::size_t column);

private:
    // Counts on until the last checkpoint lies within one spacing of the column or the cell.
    void CountTo(std::string_view line, std::size_t column, int cell);

    std::vector<Point> points_{{0, 0}};
};
