/*
 * Keeps one line's cells together with a map from columns to cells, and edits the line by column.
 * ForEachPlace groups cells into places, and both CountColumns and LayOut build on it, so the two
 * agree on widths. Put first tries to overwrite cells where they stand; other edits go to Splice,
 * which rebuilds the cells and calls LayOut for a fresh map. Code that changes cells_ must
 * therefore keep columns_ and allLone_ in step.
 */
#include "draw/CanvasRow.h"

#include "model/Utf8.h"

#include <algorithm>

namespace {

// Calls place(first, end, span) for each place of the cells in order.
template <typename Place>
void ForEachPlace(std::span<const Cell> cells, TextEncoding encoding, std::string& text,
                  Place&& place) {
    if (encoding == TextEncoding::Windows1252) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            place(i, i + 1, 1);
        return;
    }
    text.clear();
    for (const Cell& cell : cells)
        text += cell.Bytes();
    // For a one-byte letter and a two-byte joining mark, found.end is 3, so both cells are
    // consumed and place(0, 2, 1) is called. A place that ends inside a cell takes the whole cell.
    std::size_t at = 0;
    std::size_t cell = 0;
    while (cell < cells.size()) {
        const utf8::Place found = utf8::PlaceAt(text, at);
        const std::size_t first = cell;
        while (cell < cells.size() && at < found.end)
            at += cells[cell++].size;
        // A mark with nothing before it still needs a column to be seen in.
        place(first, cell, std::clamp(found.cells, 1, 2));
    }
}

} // namespace

Cell SpaceLike(const Cell& cell) {
    Cell space = cell;
    // Character, bytes and size change together, as the layout reads the bytes and the flag test
    // the character.
    space.character = U' ';
    space.bytes = {' '};
    space.size = 1;
    return space;
}

Cell BlankCell(PreviewRules rules) {
    Cell blank = SpaceLike(Cell{});
    if (rules == PreviewRules::Classic) {
        blank.fore = IndexedColor(1);
        blank.back = IndexedColor(0);
    }
    return blank;
}

int CountColumns(std::span<const Cell> cells, TextEncoding encoding, std::string& scratch) {
    int columns = 0;
    ForEachPlace(cells, encoding, scratch,
                 [&](std::size_t, std::size_t, int span) { columns += span; });
    return columns;
}

CanvasRow::CanvasRow(std::vector<Cell> cells, TextEncoding encoding)
    : cells_(std::move(cells))
    , encoding_(encoding) {
    LayOut();
}

void CanvasRow::LayOut() {
    columns_.clear();
    allLone_ = true;
    std::string text;
    ForEachPlace(cells_, encoding_, text, [&](std::size_t first, std::size_t end, int span) {
        // A wide character in cell 0 and a letter in cell 1 give the entries 0, 0 with the top bit
        // set, and 1.
        columns_.push_back(static_cast<std::uint32_t>(first));
        if (span == 2)
            columns_.push_back(static_cast<std::uint32_t>(first) | RightHalf);
        allLone_ =
            allLone_ && span == 1 && end == first + 1 && !IsFlagLetter(cells_[first].character);
    });
}

Cell* CanvasRow::Lone(int column) {
    if (column >= Columns())
        return nullptr;
    const Place place = PlaceAt(column);
    if (place.span != 1 || place.end != place.first + 1 ||
        IsFlagLetter(cells_[place.first].character))
        return nullptr;
    return &cells_[place.first];
}

void CanvasRow::Put(int column, std::span<const Cell> place, int span, const Cell& blank) {
    // Each blank must fill one column, since its entry is added here without a new layout. Putting
    // one column at 5 in a row of 3 adds three blanks first.
    while (Columns() < column + span) {
        columns_.push_back(static_cast<std::uint32_t>(cells_.size()));
        cells_.push_back(blank);
    }
    const Place old = PlaceAt(column);
    const std::span<Cell> oldCells(cells_.data() + old.first, old.end - old.first);
    // Most strokes put one character over another, or recolour a place: no column moves.
    const bool sameBytes =
        std::equal(place.begin(), place.end(), oldCells.begin(), oldCells.end(),
                   [](const Cell& a, const Cell& b) { return a.Bytes() == b.Bytes(); });
    const bool joinsNothing = place.size() == 1 && oldCells.size() == 1 &&
                              !IsFlagLetter(place[0].character) &&
                              !IsFlagLetter(oldCells[0].character);
    // Either condition also means equal numbers of cells, so the copy fits exactly. Flag letters
    // are kept out because a new one could pair with a neighbour and move columns.
    if (column == old.column && span == old.span && (sameBytes || joinsNothing)) {
        std::copy(place.begin(), place.end(), oldCells.begin());
        return;
    }
    Splice(column, column + span, place);
}

void CanvasRow::InsertBlanks(int column, int count, const Cell& blank) {
    if (column >= Columns() || count <= 0)
        return;
    const std::vector<Cell> blanks(static_cast<std::size_t>(count), blank);
    // A wide character the column falls inside moves right whole, as the columns after it do.
    const int lead = PlaceAt(column).column;
    Splice(lead, lead, blanks);
}

void CanvasRow::Erase(int column, int count) {
    if (column >= Columns() || count <= 0)
        return;
    Splice(column, std::min(Columns(), column + count), {});
}

void CanvasRow::Truncate(int columns) {
    if (columns < Columns())
        Splice(columns, Columns(), {});
}

void CanvasRow::Splice(int from, int to, std::span<const Cell> cells) {
    std::vector<Cell> middle;
    std::size_t begin = cells_.size();
    // With a wide character in columns 2 and 3, a cut from 3 starts at that character's first cell
    // and puts one space back for column 2. A start past the end appends.
    if (from < Columns()) {
        const Place cut = PlaceAt(from);
        begin = cut.first;
        middle.insert(middle.end(), static_cast<std::size_t>(from - cut.column),
                      SpaceLike(cells_[cut.first]));
    }
    middle.insert(middle.end(), cells.begin(), cells.end());
    std::size_t end = cells_.size();
    if (to < Columns()) {
        const Place cut = PlaceAt(to);
        // A wide character in columns 4 and 5 cut at 5 is removed whole, and 4 + 2 - 5 = 1 space
        // stands in for its right half.
        end = cut.column < to ? cut.end : cut.first;
        if (cut.column < to)
            middle.insert(middle.end(), static_cast<std::size_t>(cut.column + cut.span - to),
                          SpaceLike(cells_[cut.first]));
    }
    end = std::max(end, begin);
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(begin),
                 cells_.begin() + static_cast<std::ptrdiff_t>(end));
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(begin), middle.begin(),
                  middle.end());
    // The whole row is laid out again, because cells brought together at a cut may join into one
    // place.
    LayOut();
}
