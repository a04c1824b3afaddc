/*
 * Converts a console screen into an export grid. BlankGrid sets the colours for unwritten cells
 * and must come first, as AppendWrittenRows reads them from the grid it adds rows to. A cell
 * counts as unwritten when its background equals the mark the caller passes.
 */
#include "export/ConsoleGrid.h"

#include "console/ColorScreen.h"

#include <algorithm>

namespace {

QRgb ToRgb(ColorValue color) {
    // Red is the lowest byte: 0x0000FF gives red 255, green 0 and blue 0.
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                static_cast<int>(color >> 16 & 0xFF));
}

// A cell's colours and style without its character.
ExportCell LookOf(const TAttr& attr, ColorValue unwrittenMark, const ExportGrid& grid) {
    ExportCell look;
    look.written = attr.BkColor() != unwrittenMark;
    if (!look.written) {
        look.fore = grid.blankFore;
        look.back = grid.blankBack;
        return look;
    }
    look.fore = ToRgb(attr.Color());
    look.back = ToRgb(attr.BkColor());
    look.bold = attr.Bold();
    look.underline = attr.Underline();
    look.italic = attr.Italic();
    look.strike = attr.StrikeOut();
    return look;
}

// Copies the colours and style alone: the cells of a run share them, not their characters.
void TakeLook(ExportCell& cell, const ExportCell& look) {
    cell.fore = look.fore;
    cell.back = look.back;
    cell.bold = look.bold;
    cell.underline = look.underline;
    cell.italic = look.italic;
    cell.strike = look.strike;
    cell.written = look.written;
}

} // namespace

ExportGrid BlankGrid(const DefaultColours& blank) {
    ExportGrid grid;
    grid.blankFore = ToRgb(blank.fore);
    grid.blankBack = ToRgb(blank.back);
    return grid;
}

long long AppendWrittenRows(const ColorScreen& screen, int rowCount, int firstCol,
                            ColorValue unwrittenMark, ExportGrid& grid) {
    const TAttrManager& attrs = screen.Attrs();
    const int cols = screen.Cols();
    const bool marked = screen.HasMarks();
    long long cells = 0;
    for (int r = 0; r < rowCount; ++r) {
        const char32_t* chars = screen.RowData(0, r);
        const std::int32_t* cellAttrs = screen.AttrRowData(0, r);
        int end = cols;
        // Trims unwritten cells from the right only; gaps between written cells stay. With
        // firstCol 2 and end 5 the row keeps 3 cells, and a row with nothing written stays in the
        // grid, empty.
        while (end > firstCol && attrs.GetAttr(cellAttrs[end - 1])->BkColor() == unwrittenMark)
            --end;
        // Only the written cells are kept: art may have a million empty lines.
        auto& row = grid.rows.emplace_back(static_cast<std::size_t>(std::max(end - firstCol, 0)));
        // Neighbouring cells mostly share their attribute: it is read once for each run of them.
        std::int32_t lookOf = -1;
        ExportCell look;
        for (int c = firstCol; c < end; ++c) {
            // Compares attribute numbers, so a run of equal ones is converted once.
            if (cellAttrs[c] != lookOf) {
                lookOf = cellAttrs[c];
                look = LookOf(*attrs.GetAttr(lookOf), unwrittenMark, grid);
            }
            ExportCell& cell = row[static_cast<std::size_t>(c - firstCol)];
            TakeLook(cell, look);
            cell.character = chars[c];
            // A tail becomes a space of width 0 and the cell before it gets width 2. That test
            // looks up to cols, not end, so a wide character keeps its width even if its tail was
            // trimmed.
            if (cell.character == Screen::WideTail) {
                cell.character = U' ';
                cell.width = 0;
            } else if (c + 1 < cols && chars[c + 1] == Screen::WideTail) {
                cell.width = 2;
            }
            // Asked once for the screen, to spare a look-up for each cell when there are no marks.
            if (!marked)
                continue;
            if (const std::u32string* marks = screen.MarksAt(c, r))
                cell.marks = *marks;
        }
        // Counts the cells kept, with the gaps and tails among them.
        cells += static_cast<long long>(row.size());
    }
    return cells;
}
