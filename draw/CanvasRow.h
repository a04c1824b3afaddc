#pragma once

#include "cells/Cell.h"
#include "model/TextEncoding.h"
#include "model/Utf8.h"
#include "preview/PreviewRules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A broken byte of the document, shown as the replacement character: no character written back
// could give its byte again.
inline bool IsBrokenCell(const Cell& cell) {
    return cell.character == utf8::Replacement && cell.Bytes() != "\xEF\xBF\xBD";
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
    // The cell of a column that is a place of its own (one cell, one column, no flag letter), to
    // be changed where it stands; null for any other column. What goes there must be one
    // character of one column that is no flag letter, so that the row keeps its layout.
    Cell* Lone(int column);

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

    static constexpr std::uint32_t RightHalf = 0x80000000u;

    std::vector<Cell> cells_;
    // For each column, the first cell of its place; the right half of a wide character has the
    // top bit set.
    std::vector<std::uint32_t> columns_;
    TextEncoding encoding_ = TextEncoding::Utf8;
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
