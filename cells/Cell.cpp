#include "cells/Cell.h"

#include "model/ModernPalette.h"

ColorValue ColorValueOf(CellColor color, PreviewRules rules) {
    if (IsHex(color))
        return color;
    const int index = IndexOf(color);
    return rules == PreviewRules::Classic ? MircIndexToColor(index) : ModernIndexToColor(index);
}

CellColor TextColorOf(const Cell& cell) {
    if (!cell.Has(cellstyle::Reverse))
        return cell.fore;
    return cell.back == DefaultColor ? ShownDefaultBackground : cell.back;
}

CellColor BackgroundOf(const Cell& cell) {
    if (cell.Has(cellstyle::Reverse))
        return cell.fore;
    return cell.back == DefaultColor ? ShownDefaultBackground : cell.back;
}

namespace {

// One solid colour, in a form no cell read from text takes: no bytes.
Cell Solid(CellColor color) {
    Cell solid;
    solid.character = U'\u2588';
    solid.fore = solid.back = color;
    return solid;
}

} // namespace

Cell Seen(const Cell& cell) {
    const CellColor text = TextColorOf(cell);
    const CellColor background = BackgroundOf(cell);
    if (!ShowsTextColor(cell) || text == background)
        return Solid(background);
    // Half blocks of two colours are what they are; a full block shows its text colour alone.
    return cell.character == U'\u2588' ? Solid(text) : cell;
}
