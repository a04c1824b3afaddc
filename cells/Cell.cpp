#include "cells/Cell.h"

#include <algorithm>

namespace {

constexpr char32_t NoBreakSpace = 0x00A0;
constexpr char32_t FullBlock = 0x2588;

} // namespace

bool ShowsTextColor(const Cell& cell) {
    const bool blank = cell.character == U' ' || cell.character == NoBreakSpace;
    return !blank || cell.Has(cellstyle::Underline) || cell.Has(cellstyle::StrikeThrough);
}

bool ShowsBackground(const Cell& cell) {
    return cell.character != FullBlock;
}

bool ShowsFore(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? ShowsBackground(cell) : ShowsTextColor(cell);
}

bool ShowsBack(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? ShowsTextColor(cell) : ShowsBackground(cell);
}

CellColor TextColorOf(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? cell.back : cell.fore;
}

CellColor BackgroundOf(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? cell.fore : cell.back;
}

bool SameLook(const Cell& a, const Cell& b) {
    if (a.Bytes() != b.Bytes() || a.character != b.character || a.styles != b.styles)
        return false;
    return (!ShowsFore(a) || a.fore == b.fore) && (!ShowsBack(a) || a.back == b.back);
}

bool SameLook(std::span<const Cell> a, std::span<const Cell> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Cell& x, const Cell& y) { return SameLook(x, y); });
}
