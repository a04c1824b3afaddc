/*
 * Converts a pair of default colours to text and back. Parsing cuts the text at its first comma
 * and reads the halves separately, so one bad half rejects the pair, while writing gives hex
 * whichever form was read.
 */
#include "model/DefaultColours.h"

#include "model/ModernPalette.h"

#include <charconv>
#include <cstdio>

namespace {

std::optional<ColorValue> ParseColour(std::string_view text) {
    const bool hex = text.starts_with('#');
    if (hex)
        text.remove_prefix(1);
    // Six hex digits, or a number of one or two digits as in a colour code.
    if (hex ? text.size() != 6 : text.empty() || text.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    // from_chars skips no spaces and takes no sign here, and the end check refuses leftovers: "1x"
    // stops at the x.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (hex)
        return MakeColor(static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                         static_cast<int>(value & 0xFF));
    if (value >= static_cast<unsigned>(ModernColorCount))
        return std::nullopt;
    return ModernIndexToColor(static_cast<int>(value));
}

// A ColorValue holds red in its lowest byte but the text puts red first, so 0x0080FF becomes
// "#ff8000". Eight bytes hold the sign, six digits and the terminator.
void AppendHex(std::string& out, ColorValue colour) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour & 0xFF, colour >> 8 & 0xFF,
                  colour >> 16 & 0xFF);
    out += hex;
}

} // namespace

std::optional<DefaultColours> ParseDefaultColours(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<ColorValue> fore = ParseColour(text.substr(0, comma));
    const std::optional<ColorValue> back = ParseColour(text.substr(comma + 1));
    if (!fore || !back)
        return std::nullopt;
    return DefaultColours{*fore, *back};
}

std::string DefaultColoursText(const DefaultColours& colours) {
    std::string text;
    AppendHex(text, colours.fore);
    text += ',';
    AppendHex(text, colours.back);
    return text;
}
