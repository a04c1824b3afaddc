/*
 * Each query first has CountTo extend the checkpoints from the last one as far as needed, then
 * finds the nearest by binary search; CellOf walks the remaining characters. The line is passed in
 * anew each time, so the caller must call ForgetFrom after a change, before the next query.
 */
#include "model/LineCells.h"

#include "model/Utf8.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t Spacing = 4096;

} // namespace

// Checkpoints at 0, 4096 and 8192, cut at column 5000, leave only 0. That first one must stay, as
// back() and the searches rely on it.
void LineCells::ForgetFrom(std::size_t column) {
    const auto kept = std::upper_bound(points_.begin(), points_.end(), column,
                                       [](std::size_t c, const Point& p) { return c < p.column; });
    // The checkpoint at the column itself goes too: the characters before it may have changed.
    points_.erase(std::max(kept - 1, points_.begin() + 1), points_.end());
}

void LineCells::CountTo(std::string_view line, std::size_t column, int cell) {
    Point at = points_.back();
    Point last = at;
    while (at.column < line.size() && at.column < column + Spacing / 2 && at.cell <= cell) {
        const utf8::Place place = utf8::PlaceAt(line, at.column);
        at.column = place.end;
        at.cell += place.cells;
        if (at.column >= last.column + Spacing) {
            points_.push_back(at);
            last = at;
        }
    }
}

LineCells::Point LineCells::BeforeColumn(std::string_view line, std::size_t column) {
    CountTo(line, column, std::numeric_limits<int>::max());
    const auto after = std::upper_bound(points_.begin(), points_.end(), column,
                                        [](std::size_t c, const Point& p) { return c < p.column; });
    return *(after - 1);
}

LineCells::Point LineCells::Before(std::string_view line, int cell) {
    // CountTo adds half a spacing to the column, so the plain maximum would wrap round and stop
    // the count at once.
    CountTo(line, std::numeric_limits<std::size_t>::max() - Spacing, cell);
    const auto after = std::upper_bound(points_.begin(), points_.end(), cell,
                                        [](int c, const Point& p) { return c < p.cell; });
    return *(after - 1);
}

int LineCells::CellOf(std::string_view line, std::size_t column) {
    Point at = BeforeColumn(line, column);
    while (at.column < column && at.column < line.size()) {
        const utf8::Place place = utf8::PlaceAt(line, at.column);
        at.column = place.end;
        at.cell += place.cells;
    }
    return at.cell;
}
