#pragma once

#include "cells/Cell.h"
#include "draw/Paint.h"
#include "model/TextEncoding.h"
#include "preview/PreviewRules.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Why the canvas left a cell as it was.
enum class Refusal {
    None,
    // A broken byte of the document: shown, but no cell could write it back.
    BrokenCell,
    // A Windows-1252 document holds only the characters of its code page.
    NotInCodePage,
    // Control characters, marks and joiners do not stand in a cell of their own.
    NotDrawable,
    ColourNotAllowed,
    StyleNotAllowed,
};

// A sentence for the view's hint line.
std::string_view RefusalHint(Refusal refusal);

// The colours and styles a document's rules can write: the sixteen and bold and underline under
// the classic rules, the 99 colours, the default and every style under today's.
struct CanvasPalette {
    static CanvasPalette For(PreviewRules rules);

    int colourCount = 16;
    bool allowsDefault = false;
    std::uint8_t styles = 0;

    // The colour of a palette index; DefaultColorIndex gives the default where it is allowed.
    CellColor Colour(int index) const;
    bool Allows(CellColor colour) const;
    bool AllowsStyles(std::uint8_t cellStyles) const { return (cellStyles & ~styles) == 0; }
    // Why the rules cannot write what a paint sets, or None.
    Refusal Check(const Paint& paint) const;
};

// The cell a character makes in a document, with the colours and styles given; a refusal when
// the encoding cannot hold it or it takes no cell of its own.
struct MadeCell {
    Cell cell;
    Refusal refusal = Refusal::None;
};
MadeCell DrawnCell(char32_t character, TextEncoding encoding);

// Columns a drawable character takes: 2 for a wide one under UTF-8.
int ColumnsOf(char32_t character, TextEncoding encoding);

// Whether a character can be drawn in a document of the encoding: why not, or None.
inline Refusal CanDraw(char32_t character, TextEncoding encoding) {
    return DrawnCell(character, encoding).refusal;
}
