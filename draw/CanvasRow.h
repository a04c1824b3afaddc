#pragma once

#include "cells/Cell.h"
#include "model/TextEncoding.h"
#include "model/Utf8.h"
#include "preview/PreviewRules.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// A broken byte of the document, shown as the replacement character: no character written back
// could give its byte again.
inline bool IsBrokenCell(const Cell& cell) {
    return cell.character == utf8::Replacement && cell.Bytes() != "\xEF\xBF\xBD";
}

// The same cell field for field: cheaper than SameLook, and enough to take a result worked out
// for one cell of a run for the next, as fills of runs of alike cells do.
inline bool SameCell(const Cell& a, const Cell& b) {
    return a.character == b.character &&
           std::bit_cast<std::uint32_t>(a.bytes) == std::bit_cast<std::uint32_t>(b.bytes) &&
           a.size == b.size && a.styles == b.styles && a.fore == b.fore && a.back == b.back;
}

// How many cells from the first are copies of it (none of none): fills and clears leave long
// runs of them, which are compared as bytes a block at a time.
inline std::size_t CopiesOf(std::span<const Cell> cells) {
    if (cells.size() < 2 || !SameCell(cells[1], cells[0]))
        return std::min<std::size_t>(cells.size(), 1);
    std::size_t copies = 2;
    // Each cell of a block equals the one before it, which equals the first; blocks grow, as
    // a run that goes on is likely to go on further.
    for (std::size_t block = 16; copies < cells.size(); block *= 2) {
        const std::size_t count = std::min(block, cells.size() - copies);
        if (std::memcmp(&cells[copies], &cells[copies - 1], count * sizeof(Cell)) != 0)
            break;
        copies += count;
    }
    while (copies < cells.size() && SameCell(cells[copies], cells.front()))
        ++copies;
    return copies;
}

// One line's cells laid out in columns, as a text grid shows them: the marks that join a
// character stay in its column, a wide character takes two. The cells are those the encoder
// writes back, so every byte the line held is still there.
class CanvasRow {
public:
    // The cells of one column: cells [first, end) make the character that starts at `column`
    // and takes `span` columns.
    struct Place {
        std::size_t first;
        std::size_t end;
        int column;
        int span;
    };

    CanvasRow() = default;
    CanvasRow(std::vector<Cell> cells, TextEncoding encoding);

    int Columns() const { return static_cast<int>(columns_.size()); }
    std::span<const Cell> Cells() const { return cells_; }
    // The place that covers a column below Columns().
    Place PlaceAt(int column) const {
        const auto index = static_cast<std::size_t>(column);
        const int lead = (columns_[index] & RightHalf) != 0 ? column - 1 : column;
        const auto next = static_cast<std::size_t>(lead) + 1;
        const int span = next < columns_.size() && (columns_[next] & RightHalf) != 0 ? 2 : 1;
        const auto after = static_cast<std::size_t>(lead + span);
        return {columns_[static_cast<std::size_t>(lead)] & ~RightHalf,
                after < columns_.size() ? columns_[after] : cells_.size(), lead, span};
    }
    // False for a broken byte, which no character written back could give again.
    bool Editable(const Place& place) const {
        return std::none_of(cells_.begin() + static_cast<std::ptrdiff_t>(place.first),
                            cells_.begin() + static_cast<std::ptrdiff_t>(place.end), IsBrokenCell);
    }
    // Every column is a place of its own: the cells are the columns, one to one.
    bool AllLone() const { return allLone_; }
    // The cells of columns from one up to `end` that are places of their own (one cell in one
    // column, no flag letter), to be changed where they stand: all of them when every column of
    // the row is one, else the column's alone, or none. What goes there must be one character of
    // one column that is no flag letter, so that the row keeps its layout.
    std::span<Cell> LoneRun(int column, int end) {
        if (!allLone_) {
            Cell* lone = Lone(column);
            return lone != nullptr ? std::span<Cell>(lone, 1) : std::span<Cell>();
        }
        const int last = std::min(end, Columns());
        return column < last
                   ? std::span<Cell>(cells_).subspan(static_cast<std::size_t>(column),
                                                     static_cast<std::size_t>(last - column))
                   : std::span<Cell>();
    }

    // Puts cells that take `span` columns at a column. A line shorter than that grows by blank
    // cells; a wide character cut in half leaves a space of its own look in the other half.
    void Put(int column, std::span<const Cell> place, int span, const Cell& blank);
    // Blank columns before a column; none past the end of the line, which shows blanks anyway.
    void InsertBlanks(int column, int count, const Cell& blank);
    void Erase(int column, int count);
    void Truncate(int columns);

private:
    // Replaces columns [from, to) by cells; a place cut by either edge keeps spaces for the part
    // that lies outside.
    void Splice(int from, int to, std::span<const Cell> cells);
    void LayOut();
    // The cell of a column that is a place of its own; null for any other column.
    Cell* Lone(int column);

    static constexpr std::uint32_t RightHalf = 0x80000000u;

    std::vector<Cell> cells_;
    // For each column, the first cell of its place; the right half of a wide character has the
    // top bit set.
    std::vector<std::uint32_t> columns_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    // Kept by every change: a lone cell is only ever replaced by another.
    bool allLone_ = true;
};

// One of the letters of which two make a flag: it joins its neighbour.
inline bool IsFlagLetter(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Columns of a line's cells, counted the way CanvasRow lays them out; `scratch` saves allocations.
int CountColumns(std::span<const Cell> cells, TextEncoding encoding, std::string& scratch);

// A space with the look of a cell: what is left of a wide character cut in half.
Cell SpaceLike(const Cell& cell);

// A space in the colours a line starts in under the rules: what the eraser leaves.
Cell BlankCell(PreviewRules rules);
