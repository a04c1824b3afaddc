/*
 * Decides what a cell may hold under the current rules and encoding. For builds the limits, Check
 * tests a paint against them, and DrawnCell turns a character into a cell with its encoded bytes.
 * Failures come back as a Refusal, which RefusalHint puts into words for the user.
 */
#include "draw/CanvasPalette.h"

#include "model/ModernPalette.h"
#include "model/Palette.h"
#include "model/Utf8.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <string>

std::string_view RefusalHint(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::BrokenCell:
        return "This cell holds a broken byte of the document; it is shown but left as it is.";
    case Refusal::NotInCodePage:
        return "Windows-1252 has no such character. Switch the document to UTF-8 to draw it.";
    case Refusal::NotDrawable:
        return "This character does not take a cell of its own.";
    case Refusal::ColourNotAllowed:
        return "The Classic rules know only the sixteen colours. Choose the Modern rules for more.";
    case Refusal::StyleNotAllowed:
        return "The Classic rules know only bold and underline. Choose the Modern rules for more.";
    }
    // Reached only by a value outside the enumerators above.
    return {};
}

CanvasPalette CanvasPalette::For(PreviewRules rules) {
    if (rules == PreviewRules::Classic)
        return {16, false, cellstyle::Bold | cellstyle::Underline};
    return {ModernColorCount, true,
            cellstyle::Bold | cellstyle::Underline | cellstyle::Italic | cellstyle::StrikeThrough |
                cellstyle::Reverse | cellstyle::Monospace};
}

// Without a default colour, the default's index is treated like any other index.
CellColor CanvasPalette::Colour(int index) const {
    if (allowsDefault && index == DefaultColorIndex)
        return DefaultColor;
    return IndexedColor(index);
}

bool CanvasPalette::Allows(CellColor colour) const {
    // An index past the palette is another colour under today's rules (99 is the default), so
    // a cell copied under the Classic rules keeps none there. Today's rules write any hex
    // colour and the default.
    if (IsIndexed(colour))
        return IndexOf(colour) < colourCount;
    return allowsDefault && (IsHex(colour) || colour == DefaultColor);
}

// Only the parts the paint sets are tested. Colours come first, so a paint that fails on both
// reports the colour.
Refusal CanvasPalette::Check(const Paint& paint) const {
    if ((paint.Sets(Paint::Fore) && !Allows(paint.fore)) ||
        (paint.Sets(Paint::Back) && !Allows(paint.back)))
        return Refusal::ColourNotAllowed;
    if (paint.Sets(Paint::Styles) && !AllowsStyles(paint.styles))
        return Refusal::StyleNotAllowed;
    return Refusal::None;
}

// Read the refusal before the cell, which may be partly filled when refused. The euro sign takes
// three bytes in UTF-8 and one in Windows-1252.
MadeCell DrawnCell(char32_t character, TextEncoding encoding) {
    MadeCell made;
    if (!utf8::IsPrintable(character) || utf8::CellWidth(character) == 0) {
        made.refusal = Refusal::NotDrawable;
        return made;
    }
    Cell& cell = made.cell;
    cell.character = character;
    if (encoding == TextEncoding::Utf8) {
        std::string bytes;
        utf8::Append(bytes, character);
        cell.size = static_cast<std::uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), cell.bytes.begin());
        return made;
    }
    // Characters above 0xFFFF do not fit the 16-bit cast, which would turn U+1F600 into U+F600, so
    // they go straight to the failure mark.
    const char byte =
        character <= 0xFFFF ? cp1252::FromChar(QChar(static_cast<char16_t>(character))) : '?';
    // A question mark stands for failure unless it was the character asked for.
    if (byte == '?' && character != U'?') {
        made.refusal = Refusal::NotInCodePage;
        return made;
    }
    cell.bytes[0] = byte;
    cell.size = 1;
    return made;
}

// Only UTF-8 text can give 2; a zero-width character still counts as 1 here.
int ColumnsOf(char32_t character, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 && utf8::CellWidth(character) == 2 ? 2 : 1;
}
