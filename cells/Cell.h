#pragma once

#include "model/Palette.h"
#include "preview/PreviewRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// A colour a cell holds, as the text names it: an index of the palette, a hex colour, or the
// default, which today's clients draw in their own text or background colour. An index stays an
// index even where another index or a hex colour has the same value today, since clients let
// users redefine the palette. A hex colour is its colour value; indexes and the default set bits
// above the 24 of a colour value, so no two kinds are ever mistaken for each other.
using CellColor = std::uint32_t;
inline constexpr CellColor DefaultColor = 0xFF000000u;
inline constexpr CellColor IndexedColorMark = 0x01000000u;

constexpr CellColor IndexedColor(int index) {
    return IndexedColorMark | static_cast<CellColor>(index);
}
constexpr CellColor HexColor(ColorValue value) {
    return value & 0xFFFFFFu;
}
constexpr bool IsIndexed(CellColor color) {
    return (color & 0xFF000000u) == IndexedColorMark;
}
constexpr bool IsHex(CellColor color) {
    return (color & 0xFF000000u) == 0;
}
constexpr int IndexOf(CellColor color) {
    return static_cast<int>(color & 0xFFu);
}
// The colour value an index or hex colour shows under the rules (the Classic rules take a number
// past the sixteen as a colour value itself); the default has none of its own.
ColorValue ColorValueOf(CellColor color, PreviewRules rules);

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

// A space or no-break space without underline or strike-through shows no text colour. Every
// cell shows its background: many clients draw a full block shorter than the row, and the
// background closes the gap.
inline bool ShowsTextColor(const Cell& cell) {
    const bool blank = cell.character == U' ' || cell.character == U'\u00A0';
    return !blank || cell.Has(cellstyle::Underline) || cell.Has(cellstyle::StrikeThrough);
}
// Whether the colour in `fore` (or `back`) shows anywhere in the cell, reverse taken into account.
inline bool ShowsFore(const Cell& cell) {
    return cell.Has(cellstyle::Reverse) || ShowsTextColor(cell);
}
inline bool ShowsBack(const Cell& cell) {
    return !cell.Has(cellstyle::Reverse) || ShowsTextColor(cell);
}
// The colours the cell shows, reverse resolved. Shown colours tell the two defaults apart:
// DefaultColor is the default text colour, ShownDefaultBackground the default background, which
// a reversed cell shows as its text. Only shown colours hold the latter, never a cell's fields.
inline constexpr CellColor ShownDefaultBackground = 0xFD000000u;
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

// What the eye sees in a cell, for telling cells apart by their look alone (the flood fill): a
// cell whose character does not show (a blank, or text in the colour of its background) and a
// half or full block whose two halves are one colour all show one solid colour, and look like
// each other when it is the same. Other cells look as they are.
Cell Seen(const Cell& cell);
inline bool LooksAlike(const Cell& a, const Cell& b) {
    return SameLook(Seen(a), Seen(b));
}
