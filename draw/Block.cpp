/*
 * Lifts rectangles of cells off a canvas into blocks, turns them over, puts them back, and
 * converts them to and from text with codes. Copy and BlockOfText both build their columns through
 * ColumnOf, so a wide character in a block always has its two columns side by side; pasting and
 * flipping rely on that. The operations that change the canvas hold a batch, and those that both
 * read and write finish the block before they paste it.
 */
#include "draw/Block.h"

#include "cells/CellDecoder.h"
#include "cells/CellEncoder.h"
#include "draw/CanvasRow.h"
#include "draw/Mirror.h"
#include "draw/Tools.h"

#include <algorithm>
#include <utility>

namespace {

// The column of a block that a place covering it gives, the place's cells read by `cellsOf`.
// A wide character's half whose other half lies outside the block becomes a space of its look.
template <typename CellsOf>
Block::Column ColumnOf(int span, bool first, bool last, CellsOf&& cellsOf) {
    // The second half of a wide character whose first half is in the block: it holds no cells, and
    // `cellsOf` is not called.
    if (span == 0 && !first)
        return {{}, 0};
    std::vector<Cell> cells = cellsOf();
    if (span == 1)
        return {std::move(cells), 1};
    if (span == 2 && !last)
        return {std::move(cells), 2};
    // What is left is a second half in the first column or a first half in the last. For a wide
    // character in columns 4 and 5, a block starting at 5 gets a space here, and so does one
    // ending at 4.
    return {{SpaceLike(cells.front())}, 1};
}

Cell Mirrored(const Cell& cell, char32_t (*mirror)(char32_t), TextEncoding encoding) {
    const char32_t turned = mirror(cell.character);
    if (turned == cell.character)
        return cell;
    // The mirrored glyph is made anew because its bytes depend on the encoding. If the encoding
    // cannot hold it, the cell keeps the glyph it had.
    MadeCell made = DrawnCell(turned, encoding);
    if (made.refusal != Refusal::None)
        return cell;
    made.cell.fore = cell.fore;
    made.cell.back = cell.back;
    made.cell.styles = cell.styles;
    return made.cell;
}

// A cell left empty: it looks like a blank as a line starts, showing nothing but that background
// (a space, or a glyph in the colour of its own background). A full block in that colour on
// another background shows the other in the gap some clients leave under it.
bool Empty(const Block::Column& column, const Cell& blank) {
    // A wide character, or one with marks joined to it, is never empty, whatever its colours.
    if (column.span != 1 || column.cells.size() != 1)
        return false;
    const Cell& cell = column.cells.front();
    return LooksAlike(cell, blank) && BackgroundOf(cell) == BackgroundOf(blank);
}

} // namespace

Block Copy(const Canvas& canvas, CanvasRect rect) {
    Block block{rect.rows, rect.columns, {}, canvas.Encoding()};
    block.cells.reserve(static_cast<std::size_t>(rect.rows) *
                        static_cast<std::size_t>(rect.columns));
    for (int row = rect.row; row <= rect.Bottom(); ++row) {
        for (int column = rect.column; column <= rect.Right(); ++column) {
            const CanvasPoint at{row, column};
            // The canvas answers with a blank for points outside it or past a line's end, so the
            // block always has the full size asked for.
            block.cells.push_back(ColumnOf(canvas.At(at).span, column == rect.column,
                                           column == rect.Right(),
                                           [&] { return canvas.CellsAt(at); }));
        }
    }
    return block;
}

Block Cut(Canvas& canvas, CanvasRect rect, Refusal* refusal) {
    const Canvas::Batch batch(canvas);
    Block block = Copy(canvas, rect);
    // The erasing must follow the copy. When it is refused, the block is still returned whole and
    // only `refusal` tells of it.
    const Refusal erased = FillRect(canvas, rect, Erase(canvas.Blank()));
    if (refusal != nullptr)
        *refusal = erased;
    return block;
}

Refusal Paste(Canvas& canvas, const Block& block, CanvasPoint topLeft, Transparency transparency) {
    const Canvas::Batch batch(canvas);
    const Cell blank = canvas.Blank();
    Refusals refusals;
    for (int row = 0; row < block.rows && topLeft.row + row < canvas.Height(); ++row) {
        for (int column = 0; column < block.columns; ++column) {
            const Block::Column& from = block.At(row, column);
            // A second column is skipped because putting the first one, with span 2, covers both.
            // In a transparent paste, empty cells are skipped as well.
            if (from.span == 0 || (transparency == Transparency::Transparent && Empty(from, blank)))
                continue;
            const CanvasPoint at{topLeft.row + row, topLeft.column + column};
            Refusal refusal;
            if (block.encoding == canvas.Encoding()) {
                // Within one encoding the cells go in as they are, with their bytes and marks.
                refusal = canvas.PutCells(at, from.cells, from.span);
            } else {
                // The bytes mean nothing in another encoding, so only the first cell's character,
                // colours and styles cross over, and Put makes the bytes afresh.
                const Cell& cell = from.cells.front();
                refusal = canvas.Put(at, Pencil(cell.character, cell.fore, cell.back, cell.styles));
            }
            // Stopping here does not take back the cells already put; the batch writes them to the
            // text as it ends.
            if (!refusals.Take(refusal))
                return refusals.Result();
        }
    }
    return refusals.Result();
}

Refusal Move(Canvas& canvas, CanvasRect from, CanvasPoint to) {
    // Cut and Paste open batches of their own inside this one. The count falls from 2 to 1 when
    // they end, not to 0, so their ends do not write the canvas back.
    const Canvas::Batch batch(canvas);
    Refusals refusals;
    Refusal cut = Refusal::None;
    const Block block = Cut(canvas, from, &cut);
    refusals.Take(cut);
    // Pasting comes after the erasing, so the two places may overlap: when columns 0 to 9 move to
    // 3, columns 3 to 9 are cleared first and then filled. A refused cut does not keep the block
    // from being pasted.
    refusals.Take(Paste(canvas, block, to));
    return refusals.Result();
}

Block FlippedHorizontally(const Block& block) {
    Block flipped = block;
    for (int row = 0; row < block.rows; ++row) {
        const auto begin = flipped.cells.begin() + row * block.columns;
        std::reverse(begin, begin + block.columns);
        // A wide character read backwards has its second column first.
        for (int column = 0; column + 1 < block.columns; ++column) {
            if ((begin + column)->span == 0) {
                // A row A, 2, 0, B reads B, 0, 2, A once reversed; the swap at column 1 makes it
                // B, 2, 0, A.
                std::swap(*(begin + column), *(begin + column + 1));
                // Steps over the second half just put in place, which would otherwise be swapped
                // again with the column after it.
                ++column;
            }
        }
        for (int column = 0; column < block.columns; ++column) {
            for (Cell& cell : (begin + column)->cells)
                cell = Mirrored(cell, MirroredHorizontally, block.encoding);
        }
    }
    return flipped;
}

Block FlippedVertically(const Block& block) {
    Block flipped = block;
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            Block::Column& at =
                flipped.cells[static_cast<std::size_t>(row * block.columns + column)];
            // Reads from the untouched source, as upper rows of the copy are already overwritten:
            // of three rows, row 0 takes row 2 and row 1 takes itself. Columns keep their order,
            // so wide characters need no repair.
            at = block.At(block.rows - 1 - row, column);
            for (Cell& cell : at.cells)
                cell = Mirrored(cell, MirroredVertically, block.encoding);
        }
    }
    return flipped;
}

Refusal Flip(Canvas& canvas, CanvasRect rect, bool horizontally) {
    const Canvas::Batch batch(canvas);
    const Block block = Copy(canvas, rect);
    // The paste is opaque, so blanks of the turned block also replace what stood in the rectangle.
    return Paste(canvas, horizontally ? FlippedHorizontally(block) : FlippedVertically(block),
                 {rect.row, rect.column});
}

std::string BlockText(const Block& block, PreviewRules rules) {
    CellEncoder encoder(rules);
    std::string text;
    std::string line;
    std::vector<Cell> cells;
    for (int row = 0; row < block.rows; ++row) {
        cells.clear();
        for (int column = 0; column < block.columns; ++column) {
            const Block::Column& at = block.At(row, column);
            // The second column of a wide character adds nothing here, so the character is written
            // once.
            cells.insert(cells.end(), at.cells.begin(), at.cells.end());
        }
        encoder.Encode(cells, line);
        if (row > 0)
            text += "\r\n";
        text += line;
    }
    return text;
}

Block BlockOfText(std::string_view text, PreviewRules rules, TextEncoding encoding) {
    std::vector<CanvasRow> lines;
    CellDecoder decoder(rules, encoding);
    int columns = 0;
    // Other programs end lines with CR LF, LF or CR alike.
    for (;;) {
        // Without a line end `end` is npos and the rest of the text is the last line. Text ending
        // in a line end therefore gives one more, empty row.
        const std::size_t end = text.find_first_of("\r\n");
        std::vector<Cell> cells;
        decoder.Decode(text.substr(0, end), cells);
        columns = std::max(columns, lines.emplace_back(std::move(cells), encoding).Columns());
        if (end == std::string_view::npos)
            break;
        // CR LF is dropped as one line end: for "a\r\nb" `end` is 1 and three bytes go. LF
        // followed by CR counts as two.
        text.remove_prefix(text.substr(end, 2) == "\r\n" ? end + 2 : end + 1);
    }
    // The block is built only now because its width is that of the widest line; shorter lines are
    // filled up with blanks.
    Block block{static_cast<int>(lines.size()), columns, {}, encoding};
    const Cell blank = BlankCell(rules);
    for (const CanvasRow& line : lines) {
        for (int column = 0; column < columns; ++column) {
            if (column >= line.Columns()) {
                block.cells.push_back({{blank}, 1});
                continue;
            }
            const CanvasRow::Place place = line.PlaceAt(column);
            // A place of two columns gives 2 at the column where it starts and 0 at the next, the
            // numbering that ColumnOf expects.
            const int span = place.span == 1 ? 1 : place.column == column ? 2 : 0;
            block.cells.push_back(ColumnOf(span, column == 0, column + 1 == columns, [&] {
                const auto cells = line.Cells().subspan(place.first, place.end - place.first);
                return std::vector<Cell>(cells.begin(), cells.end());
            }));
        }
    }
    return block;
}
