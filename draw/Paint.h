#pragma once

#include "cells/Cell.h"

#include <cstdint>

// What a tool writes into a cell: the parts it sets, the rest of the cell staying as it was.
struct Paint {
    enum Part : std::uint8_t { Character = 1, Fore = 2, Back = 4, Styles = 8, All = 15 };
    std::uint8_t parts = All;
    char32_t character = U' ';
    CellColor fore = DefaultColor;
    CellColor back = DefaultColor;
    std::uint8_t styles = 0;

    bool Sets(Part part) const { return (parts & part) != 0; }
};

// A character in the text colour on a background.
inline Paint Pencil(char32_t character, CellColor text, CellColor background,
                    std::uint8_t styles = 0) {
    return {Paint::All, character, text, background, styles};
}

// One colour over the whole cell, a shown colour (TextColorOf): a space on it. The default text
// colour is no cell's background, so a reversed space shows it.
inline Paint SolidPaint(CellColor shown) {
    if (shown == DefaultColor)
        return Pencil(U' ', DefaultColor, DefaultColor, cellstyle::Reverse);
    const CellColor colour = shown == ShownDefaultBackground ? DefaultColor : shown;
    return Pencil(U' ', colour, colour);
}

// Only the background.
inline Paint Brush(CellColor background) {
    return {Paint::Back, U' ', DefaultColor, background, 0};
}

// The cell as a line starts: a space in the rules' own colours.
inline Paint Erase(const Cell& blank) {
    return {Paint::All, blank.character, blank.fore, blank.back, blank.styles};
}
