#pragma once

#include <array>
#include <cstdint>

// Colour values are laid out 0x00BBGGRR: red in the lowest byte.
using ColorValue = std::uint32_t;

constexpr ColorValue MakeColor(int red, int green, int blue) {
    return static_cast<ColorValue>(red) | static_cast<ColorValue>(green) << 8 |
           static_cast<ColorValue>(blue) << 16;
}

constexpr ColorValue White = MakeColor(255, 255, 255);
constexpr ColorValue Black = MakeColor(0, 0, 0);
constexpr ColorValue Olive = MakeColor(128, 128, 0);
constexpr ColorValue Orange = MakeColor(255, 153, 0);

// The sixteen colours that colour codes index, white first.
extern const std::array<ColorValue, 16> MircPalette;

// The sixteen cells of the colour picker, left to right: the VGA colours, which have olive
// where the palette has orange.
extern const std::array<ColorValue, 16> PickerColors;

// Indices 0..15 give the palette entry; any other number is taken as a colour value itself.
ColorValue MircIndexToColor(std::int32_t index);

// The palette index of a colour, 7 for olive; colours outside the palette come back unchanged.
std::int32_t ColorToMircIndex(ColorValue color);

// How a picker colour is shown: olive stands for the palette's orange.
ColorValue PickerColorOnScreen(ColorValue color);
