#include "export/ExportGrid.h"

#include "model/ControlMark.h"
#include "model/Utf8.h"

#include <algorithm>

int ExportGrid::Columns() const {
    auto widest = static_cast<std::size_t>(std::max(width, 0));
    for (const auto& row : rows)
        widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

int WrittenLength(const std::vector<ExportCell>& row) {
    auto length = static_cast<int>(row.size());
    while (length > 0 && !row[static_cast<std::size_t>(length - 1)].written)
        --length;
    return length;
}

void AppendShownUtf8(std::string& out, char32_t c) {
    if (controlmark::IsMarked(c))
        c = controlmark::Mark;
    else if (c < 0x20 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        c = utf8::Replacement;
    utf8::Append(out, c);
}

void AppendShownCell(std::string& out, const ExportCell& cell) {
    AppendShownUtf8(out, cell.character);
    for (const char32_t mark : cell.marks)
        AppendShownUtf8(out, mark);
}
