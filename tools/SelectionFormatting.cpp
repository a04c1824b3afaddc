#include "tools/SelectionFormatting.h"

#include "model/ControlCodes.h"
#include "tools/CodeInsertion.h"

namespace {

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

std::string RestoreCode(const ColourDigits& colours) {
    return codes::Color + TwoDigits(colours.fore) + "," + TwoDigits(colours.back);
}

std::string WrapLinePart(SelectionFormat format, std::string_view before, std::string_view part,
                         ColorValue foreground, ColorValue background) {
    std::string wrapped;
    switch (format) {
    case SelectionFormat::Bold:
    case SelectionFormat::Underline: {
        const char code = format == SelectionFormat::Bold ? codes::Bold : codes::Underline;
        wrapped = code;
        wrapped += part;
        wrapped += code;
        return wrapped;
    }
    case SelectionFormat::Paint:
        wrapped = PaintCode(foreground, background, part);
        break;
    case SelectionFormat::Fpaint:
        wrapped = FpaintCode(foreground, part);
        break;
    }
    wrapped += part;
    wrapped += RestoreCode(ColoursAfter(before));
    return wrapped;
}
