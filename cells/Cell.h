#pragma once

#include "model/Palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// A colour a cell holds: a colour value, or the default, which today's clients draw in their own
// text or background colour (the preview in black text on white). No colour value has its top
// byte set, so the default is never mistaken for one.
using CellColor = std::uint32_t;
inline constexpr CellColor DefaultColor = 0xFF000000u;

// The styles a cell carries, one bit each.
namespace cellstyle {
inline constexpr std::uint8_t Bold = 1;
inline constexpr std::uint8_t Underline = 2;
inline constexpr std::uint8_t Italic = 4;
inline constexpr std::uint8_t StrikeThrough = 8;
inline constexpr std::uint8_t Reverse = 16;
inline constexpr std::uint8_t Monospace = 32;
} // namespace cellstyle

// One character of a line with the look the codes before it give it. The colours are those the
// codes set; while the cell is reversed the text shows in `back` and the background in `fore`.
struct Cell {
    char32_t character = U' ';
    // The character's bytes in the document's encoding. A piece of broken UTF-8 keeps its own
    // bytes, so that writing the cells back never changes the text.
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    std::uint8_t styles = 0;
    CellColor fore = DefaultColor;
    CellColor back = DefaultColor;

    std::string_view Bytes() const { return {bytes.data(), size}; }
    bool Has(std::uint8_t style) const { return (styles & style) != 0; }
};

// A space or no-break space without underline or strike-through shows no text colour; a full
// block shows no background.
inline bool ShowsTextColor(const Cell& cell) {
    const bool blank = cell.character == U' ' || cell.character == U'\u00A0';
    return !blank || cell.Has(cellstyle::Underline) || cell.Has(cellstyle::StrikeThrough);
}
inline bool ShowsBackground(const Cell& cell) {
    return cell.character != U'\u2588';
}
// Whether the colour in `fore` (or `back`) shows anywhere in the cell, reverse taken into account.
inline bool ShowsFore(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? ShowsBackground(cell) : ShowsTextColor(cell);
}
inline bool ShowsBack(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) ? ShowsTextColor(cell) : ShowsBackground(cell);
}
// The colours the cell shows, reverse resolved.
CellColor TextColorOf(const Cell& cell);
CellColor BackgroundOf(const Cell& cell);

// Two cells look the same: character, styles and every colour that shows. Canvases compare
// cells by the hundred thousand, so this and what it asks stay inline.
inline bool SameLook(const Cell& a, const Cell& b) {
    if (a.character != b.character || a.size != b.size)
        return false;
    for (std::uint8_t i = 0; i < a.size; ++i) {
        if (a.bytes[i] != b.bytes[i])
            return false;
    }
    return a.styles == b.styles && (a.fore == b.fore || !ShowsFore(a)) &&
           (a.back == b.back || !ShowsBack(a));
}
inline bool SameLook(std::span<const Cell> a, std::span<const Cell> b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const Cell& x, const Cell& y) { return SameLook(x, y); });
}
