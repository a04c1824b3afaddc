#pragma once

#include "model/EditorText.h"
#include "model/Palette.h"

#include <string>
#include <string_view>

// The colours in force at a place of a line, as the digits of the code that chose them; a line
// starts black on white.
struct ColourDigits {
    std::string fore = "1";
    std::string back = "0";
};

// Reads the colour codes of the line up to the place: a lone code means yellow on white, a code
// without a background keeps the one before.
ColourDigits ColoursAfter(std::string_view linePart);

// A code that brings back the colours, written out in full so that no text after it can join it
// and no rule set can read it as a lone code.
std::string RestoreCode(const ColourDigits& colours);

// How a selection is wrapped: the code before it and the code after it, for the part of one line
// between `before` and `after`.
enum class SelectionFormat { Bold, Underline, Paint, Fpaint, Italic, Reverse, StrikeThrough };
std::string WrapLinePart(SelectionFormat format, std::string_view before, std::string_view part,
                         ColorValue foreground, ColorValue background);

// The text that takes the place of the selection from `from` to `to`: the selected part of each
// line wrapped on its own, since codes end at a line's end, the line breaks kept between them and
// an empty part left empty.
std::string WrapSelection(const EditorText& text, TextPosition from, TextPosition to,
                          SelectionFormat format, ColorValue foreground, ColorValue background);
