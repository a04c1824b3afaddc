/*
 * Turns ANSI colour numbers into colour values, and colour values into the nearest palette index.
 * Xterm256Colour hands its first sixteen to VgaColour, while ColourToPalette wraps the
 * nearest-colour search and remembers one answer.
 */
#include "ansi/AnsiColours.h"

#include "model/ModernPalette.h"

ColorValue VgaColour(int ansi) {
    static constexpr std::array<ColorValue, 16> Vga = {
        MakeColor(0, 0, 0),      MakeColor(170, 0, 0),     MakeColor(0, 170, 0),
        MakeColor(170, 85, 0),   MakeColor(0, 0, 170),     MakeColor(170, 0, 170),
        MakeColor(0, 170, 170),  MakeColor(170, 170, 170), MakeColor(85, 85, 85),
        MakeColor(255, 85, 85),  MakeColor(85, 255, 85),   MakeColor(255, 255, 85),
        MakeColor(85, 85, 255),  MakeColor(255, 85, 255),  MakeColor(85, 255, 255),
        MakeColor(255, 255, 255)};
    // The mask keeps any int inside the table: 16 wraps round to 0.
    return Vga[static_cast<std::size_t>(ansi & 15)];
}

ColorValue Xterm256Colour(int index) {
    if (index < 16)
        return VgaColour(index);
    if (index < 232) {
        static constexpr std::array<int, 6> Steps = {0, 95, 135, 175, 215, 255};
        // Blue counts fastest and red slowest: index 208 gives 192, so the steps are 5, 2 and 0,
        // which is 255, 135, 0.
        const int cube = index - 16;
        return MakeColor(Steps[static_cast<std::size_t>(cube / 36)],
                         Steps[static_cast<std::size_t>(cube / 6 % 6)],
                         Steps[static_cast<std::size_t>(cube % 6)]);
    }
    // Runs from 8 at index 232 to 238 at 255; the caller has to keep the index within 255.
    const int grey = 8 + 10 * (index - 232);
    return MakeColor(grey, grey, grey);
}

ColourToPalette::ColourToPalette(PreviewRules rules)
    : nearest_(rules == PreviewRules::Classic ? 16 : ModernColorCount) {}

std::uint8_t ColourToPalette::Index(ColorValue colour) {
    // The starting lastColour_ lies above every 24-bit value, so the first such colour asked for
    // is really looked up.
    if (colour != lastColour_) {
        lastColour_ = colour;
        lastIndex_ = static_cast<std::uint8_t>(nearest_.Index(colour));
    }
    return lastIndex_;
}
