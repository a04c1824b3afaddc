/*
 * Builds the replacement text for a formatted selection and leaves the document itself untouched.
 * WrapSelection cuts the selection into one part per line and hands each to WrapLinePart with the
 * text in front of it. Toggle styles put the same code on both sides; colours open with a code
 * from CodeInsertion and close with the colours ColoursAfter read from the text in front.
 */
#include "tools/SelectionFormatting.h"

#include "model/ModernCodes.h"
#include "tools/CodeInsertion.h"

namespace {

// The code that switches a style on and off again.
char ToggleCode(SelectionFormat format) {
    switch (format) {
    case SelectionFormat::Bold:
        return codes::Bold;
    case SelectionFormat::Underline:
        return codes::Underline;
    case SelectionFormat::Italic:
        return moderncodes::Italic;
    case SelectionFormat::Reverse:
        return moderncodes::Reverse;
    case SelectionFormat::StrikeThrough:
        return moderncodes::StrikeThrough;
    default:
        // Zero marks the colour formats, which WrapLinePart handles apart from the toggles.
        return 0;
    }
}

std::string TwoDigits(const std::string& digits) {
    return digits.size() >= 2 ? digits : "0" + digits;
}

} // namespace

ColourDigits ColoursAfter(std::string_view line) {
    ColourDigits colours;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i++] != codes::Color)
            continue;
        if (i >= line.size() || !IsDigit(line[i])) {
            colours = {"8", "0"};
            continue;
        }
        // At most two digits belong to a colour: "123" gives 12 and leaves the 3 as text.
        colours.fore = std::string(1, line[i++]);
        if (i < line.size() && IsDigit(line[i]))
            colours.fore += line[i++];
        // The comma belongs to the code only when a digit follows it.
        if (i + 1 < line.size() && line[i] == ',' && IsDigit(line[i + 1])) {
            colours.back = std::string(1, line[i + 1]);
            i += 2;
            if (i < line.size() && IsDigit(line[i]))
                colours.back += line[i++];
        }
    }
    return colours;
}

// The defaults 1 and 0 come out as 01,00.
std::string RestoreCode(const ColourDigits& colours) {
    return codes::Color + TwoDigits(colours.fore) + "," + TwoDigits(colours.back);
}

std::string WrapLinePart(SelectionFormat format, std::string_view before, std::string_view part,
                         ColorValue foreground, ColorValue background) {
    std::string wrapped;
    if (const char code = ToggleCode(format)) {
        wrapped = code;
        wrapped += part;
        wrapped += code;
        return wrapped;
    }
    // The part is passed as the following text, so index 4 before "5 apples" is written 04 and the
    // 5 stays text.
    wrapped = format == SelectionFormat::Paint ? PaintCode(foreground, background, part)
                                               : FpaintCode(foreground, part);
    wrapped += part;
    wrapped += RestoreCode(ColoursAfter(before));
    return wrapped;
}

// Needs `from` at or before `to`: the length end - start is unsigned and would wrap.
std::string WrapSelection(const EditorText& text, TextPosition from, TextPosition to,
                          SelectionFormat format, ColorValue foreground, ColorValue background) {
    std::string wrapped;
    for (int line = from.line; line <= to.line; ++line) {
        const std::string_view bytes = text.Line(line);
        const std::size_t start = line == from.line ? static_cast<std::size_t>(from.column) : 0;
        const std::size_t end =
            line == to.line ? static_cast<std::size_t>(to.column) : bytes.size();
        const std::string_view part = bytes.substr(start, end - start);
        // Added even when the part is empty, so the number of lines stays the same.
        if (line > from.line)
            wrapped += "\r\n";
        if (!part.empty())
            wrapped += WrapLinePart(format, bytes.substr(0, start), part, foreground, background);
    }
    return wrapped;
}
