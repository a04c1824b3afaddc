#pragma once

#include "cells/NearestColour.h"
#include "model/Palette.h"
#include "preview/PreviewRules.h"

#include <array>
#include <cstdint>

// The sixteen colours of ANSI art in their SGR order (black, red, green, brown, blue, magenta,
// cyan, light grey, then the bright eight), each the palette index that shows it on IRC: the
// sixteen are the same colours in both, in another order.
inline constexpr std::array<std::uint8_t, 16> AnsiToPalette = {1,  5, 3, 7, 2,  6,  10, 15,
                                                               14, 4, 9, 8, 12, 13, 11, 0};

// The sixteen as the VGA card shows them, for the colours that name no index.
ColorValue VgaColour(int ansi);
// The 256 colours of SGR 38;5 and 48;5: the sixteen, a 6x6x6 cube and a grey ramp.
ColorValue Xterm256Colour(int index);

// A colour value to its nearest palette index as the eye sees it, among the sixteen of a Classic
// document or the 99 of today's rules. Art changes colour often but among few, so the last
// answer is kept.
class ColourToPalette {
public:
    explicit ColourToPalette(PreviewRules rules);
    std::uint8_t Index(ColorValue colour);

private:
    NearestColour nearest_;
    ColorValue lastColour_ = 0xFFFFFFFFu;
    std::uint8_t lastIndex_ = 0;
};
