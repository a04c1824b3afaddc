#include "export/ConsoleGrid.h"

#include "console/ColorScreen.h"

namespace {

QRgb ToRgb(ColorValue color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                static_cast<int>(color >> 16 & 0xFF));
}

} // namespace

ExportGrid GridFromScreen(const ColorScreen& screen, int rowCount, int firstCol,
                          ColorValue unwrittenMark, const DefaultColours& blank) {
    ExportGrid grid;
    grid.blankFore = ToRgb(blank.fore);
    grid.blankBack = ToRgb(blank.back);
    grid.rows.resize(static_cast<std::size_t>(rowCount));
    const TAttrManager& attrs = screen.Attrs();
    for (int r = 0; r < rowCount; ++r) {
        auto& row = grid.rows[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(screen.Cols() - firstCol));
        for (int c = firstCol; c < screen.Cols(); ++c) {
            const TAttr& attr = *attrs.GetAttr(screen.AttrCellAt(c, r));
            ExportCell cell;
            cell.fore = grid.blankFore;
            cell.back = grid.blankBack;
            cell.written = attr.BkColor() != unwrittenMark;
            cell.character = screen.CharAt(c, r);
            if (cell.character == Screen::WideTail) {
                cell.character = U' ';
                cell.width = 0;
            } else if (c + 1 < screen.Cols() && screen.CharAt(c + 1, r) == Screen::WideTail) {
                cell.width = 2;
            }
            if (const std::u32string* marks = screen.MarksAt(c, r))
                cell.marks = *marks;
            if (cell.written) {
                cell.fore = ToRgb(attr.Color());
                cell.back = ToRgb(attr.BkColor());
                cell.bold = attr.Bold();
                cell.underline = attr.Underline();
                cell.italic = attr.Italic();
                cell.strike = attr.StrikeOut();
            }
            row.push_back(cell);
        }
    }
    return grid;
}
