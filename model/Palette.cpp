/*
 * Translates between colour values and the indices of a colour code through one table of sixteen.
 * Olive and orange share a place: the picker offers olive, the palette holds orange at 7, and the
 * functions convert between them, so that olive goes out as 7 and comes back as orange.
 */
#include "model/Palette.h"

// An entry's position is its index, so reordering changes what existing codes show. The extern
// declaration in the header gives this const array external linkage.
const std::array<ColorValue, 16> MircPalette = {White,
                                                MakeColor(0, 0, 0),
                                                MakeColor(0, 0, 128),
                                                MakeColor(0, 128, 0),
                                                MakeColor(255, 0, 0),
                                                MakeColor(128, 0, 0),
                                                MakeColor(128, 0, 128),
                                                Orange,
                                                MakeColor(255, 255, 0),
                                                MakeColor(0, 255, 0),
                                                MakeColor(0, 128, 128),
                                                MakeColor(0, 255, 255),
                                                MakeColor(0, 0, 255),
                                                MakeColor(255, 0, 255),
                                                MakeColor(128, 128, 128),
                                                MakeColor(192, 192, 192)};

const std::array<ColorValue, 16> PickerColors = {MakeColor(0, 0, 0),       MakeColor(128, 0, 0),
                                                 MakeColor(0, 128, 0),     Olive,
                                                 MakeColor(0, 0, 128),     MakeColor(128, 0, 128),
                                                 MakeColor(0, 128, 128),   MakeColor(192, 192, 192),
                                                 MakeColor(128, 128, 128), MakeColor(255, 0, 0),
                                                 MakeColor(0, 255, 0),     MakeColor(255, 255, 0),
                                                 MakeColor(0, 0, 255),     MakeColor(255, 0, 255),
                                                 MakeColor(0, 255, 255),   White};

ColorValue MircIndexToColor(std::int32_t index) {
    if (index >= 0 && index < 16)
        return MircPalette[static_cast<std::size_t>(index)];
    // 300 comes back as 300, which is red 44 and green 1; a negative number wraps to a large
    // unsigned one.
    return static_cast<ColorValue>(index);
}

std::int32_t ColorToMircIndex(ColorValue color) {
    if (color == Olive)
        return 7;
    // Orange is passed over, so it returns as its own value, 39423, and not as 7; MircIndexToColor
    // turns that back into orange.
    for (std::size_t i = 0; i < MircPalette.size(); ++i) {
        if (MircPalette[i] == color && color != Orange)
            return static_cast<std::int32_t>(i);
    }
    return static_cast<std::int32_t>(color);
}

ColorValue PickerColorOnScreen(ColorValue color) {
    return color == Olive ? Orange : color;
}
