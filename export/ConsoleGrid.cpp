#include "export/ConsoleGrid.h"

#include "console/ColorScreen.h"

#include <algorithm>

namespace {

QRgb ToRgb(ColorValue color) {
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
    long long cells = 0;
    for (int r = 0; r < rowCount; ++r) {
        int end = screen.Cols();
        while (end > firstCol &&
               attrs.GetAttr(screen.AttrCellAt(end - 1, r))->BkColor() == unwrittenMark)
            --end;
        // Only the written cells are kept: art may have a million empty lines.
        auto& row = grid.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(std::max(end - firstCol, 0)));
        // Neighbouring cells mostly share their attribute: it is read once for each run of them.
        std::int32_t lookOf = -1;
        ExportCell look;
        for (int c = firstCol; c < end; ++c) {
            if (screen.AttrCellAt(c, r) != lookOf) {
                lookOf = screen.AttrCellAt(c, r);
                look = LookOf(*attrs.GetAttr(lookOf), unwrittenMark, grid);
            }
            ExportCell& cell = row.emplace_back(look);
            cell.character = screen.CharAt(c, r);
            if (cell.character == Screen::WideTail) {
                cell.character = U' ';
                cell.width = 0;
            } else if (c + 1 < screen.Cols() && screen.CharAt(c + 1, r) == Screen::WideTail) {
                cell.width = 2;
            }
            if (const std::u32string* marks = screen.MarksAt(c, r))
                cell.marks = *marks;
        }
        cells += static_cast<long long>(row.size());
    }
    return cells;
}
