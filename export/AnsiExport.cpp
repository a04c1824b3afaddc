/*
 * Writes a grid as text with colour sequences, one only where the look changes from the cell
 * before.
 */
#include "export/AnsiExport.h"

#include <cstdio>

namespace {

void AppendSgr(std::string& out, const ExportCell& look) {
    char colours[64];
    // The leading 0 clears the styles of the run before, so only those that are on need adding.
    std::snprintf(colours, sizeof colours, "\x1b[0;38;2;%d;%d;%d;48;2;%d;%d;%d", qRed(look.fore),
                  qGreen(look.fore), qBlue(look.fore), qRed(look.back), qGreen(look.back),
                  qBlue(look.back));
    out += colours;
    if (look.bold)
        out += ";1";
    if (look.italic)
        out += ";3";
    if (look.underline)
        out += ";4";
    if (look.strike)
        out += ";9";
    out += 'm';
}

} // namespace

std::string AnsiFromGrid(const ExportGrid& grid) {
    std::string out;
    for (const auto& row : grid.rows) {
        const int length = WrittenLength(row);
        // Starts empty for each row, because the reset at the end of the row before cleared the
        // colours.
        const ExportCell* current = nullptr;
        for (int i = 0; i < length; ++i) {
            const ExportCell& cell = row[static_cast<std::size_t>(i)];
            // The second half of a wide character has no text of its own.
            if (cell.width == 0)
                continue;
            if (current == nullptr || !cell.SameLook(*current)) {
                AppendSgr(out, cell);
                current = &cell;
            }
            AppendShownCell(out, cell);
        }
        out += "\x1b[0m\n";
    }
    return out;
}
