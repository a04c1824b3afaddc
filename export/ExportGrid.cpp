#include "export/ExportGrid.h"

#include <algorithm>

int ExportGrid::Columns() const {
    std::size_t widest = 0;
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
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (control || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        c = 0xFFFD;
    const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

void AppendShownCell(std::string& out, const ExportCell& cell) {
    AppendShownUtf8(out, cell.character);
    for (const char32_t mark : cell.marks)
        AppendShownUtf8(out, mark);
}
