/*
 * Splits a line into formatting codes and the text between them. ScanModernLine is the one walk
 * over the codes: it keeps a running style and hands each stretch of text to a sink, and
 * ModernRuns is such a sink that collects the stretches. Colour codes are measured and read by the
 * same helper for ModernCodeLength and for the scan, so both agree on where a code ends. The last
 * two functions compare the rule sets on the raw bytes, without building styles.
 */
#include "preview/ModernScanner.h"

#include "model/ModernCodes.h"
#include "model/ModernPalette.h"
#include "model/Utf8.h"

namespace {

// Up to two decimal digits at `at`; how many were read.
std::size_t DigitsAt(std::string_view text, std::size_t at, int& value) {
    // Stopping at two digits leaves a third as text: "123" gives 12, and the 3 is shown.
    std::size_t n = 0;
    value = 0;
    while (n < 2 && at + n < text.size() && IsDigit(text[at + n])) {
        value = value * 10 + (text[at + n] - '0');
        ++n;
    }
    return n;
}

// Six hex digits at `at`.
bool HexAt(std::string_view text, std::size_t at, ColorValue& color) {
    if (at + 6 > text.size())
        return false;
    std::uint32_t rrggbb = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = text[at + i];
        if (!moderncodes::IsHexDigit(c))
            return false;
        // Setting bit 0x20 turns an upper-case letter into its lower-case form, so 'F' and 'f'
        // both give 5 + 10 = 15.
        const int digit = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        rrggbb = rrggbb << 4 | static_cast<std::uint32_t>(digit);
    }
    color = MakeColor(static_cast<int>(rrggbb >> 16), static_cast<int>(rrggbb >> 8 & 0xFF),
                      static_cast<int>(rrggbb & 0xFF));
    return true;
}

// An index past the palette gives an empty colour, which a style reads as the default, rather than
// leaving the colour in force.
std::optional<ColorValue> IndexedColor(int index) {
    if (index >= ModernColorCount)
        return std::nullopt;
    return ModernIndexToColor(index);
}

// What a colour code at the start of `text` sets, and its length. A code with no colour after it
// resets both colours; a comma belongs to the code only when a colour follows it.
struct ColorCode {
    std::size_t length = 1;
    bool reset = true;
    std::optional<ColorValue> fore;
    bool setsBack = false;
    std::optional<ColorValue> back;
    int foreIndex = ModernStyle::NoIndex;
    int backIndex = ModernStyle::NoIndex;
};

// An index past the palette is stored as NoIndex, so the style compares equal to one that never
// had a colour.
int IndexOfColor(int index) {
    return index < ModernColorCount ? index : ModernStyle::NoIndex;
}

// After the code byte, "4,12x" reads 4, making the length 2, then the comma and 12, making it 5;
// "x" is text. In "4,x" no digit follows the comma, so the length stays 2 and the comma is shown.
// Without a first digit, as in ",5", the code is a reset of one byte and ",5" is text.
ColorCode ReadIndexCode(std::string_view text) {
    ColorCode code;
    int fore = 0;
    const std::size_t foreDigits = DigitsAt(text, 1, fore);
    if (foreDigits == 0)
        return code;
    code.reset = false;
    code.fore = IndexedColor(fore);
    code.foreIndex = IndexOfColor(fore);
    code.length = 1 + foreDigits;
    int back = 0;
    if (code.length < text.size() && text[code.length] == ',') {
        if (const std::size_t backDigits = DigitsAt(text, code.length + 1, back)) {
            code.setsBack = true;
            code.back = IndexedColor(back);
            code.backIndex = IndexOfColor(back);
            code.length += 1 + backDigits;
        }
    }
    return code;
}

// The offsets are fixed: the code byte and six digits make 7, so a comma can only be at 7, the
// background at 8, and the full length is 14. Fewer than six hex digits make it a reset of one
// byte, and the digits are shown.
ColorCode ReadHexCode(std::string_view text) {
    ColorCode code;
    ColorValue fore = 0;
    if (!HexAt(text, 1, fore))
        return code;
    code.reset = false;
    code.fore = fore;
    code.length = 7;
    ColorValue back = 0;
    if (code.length < text.size() && text[code.length] == ',' && HexAt(text, 8, back)) {
        code.setsBack = true;
        code.back = back;
        code.length = 14;
    }
    return code;
}

// Needs a text that starts with one of the two colour codes; both callers have tested that first.
ColorCode ReadColorCode(std::string_view text) {
    return text.front() == codes::Color ? ReadIndexCode(text) : ReadHexCode(text);
}

} // namespace

std::size_t ModernCodeLength(std::string_view text) {
    if (text.empty() || !moderncodes::IsCode(text.front()))
        return 0;
    if (text.front() == codes::Color || text.front() == moderncodes::HexColor)
        return ReadColorCode(text).length;
    return 1;
}

void ScanModernLine(std::string_view line,
                    const std::function<void(std::string_view, const ModernStyle&)>& sink) {
    ModernStyle style;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t textEnd = i;
        while (textEnd < line.size() && !moderncodes::IsCode(line[textEnd]))
            ++textEnd;
        // Codes that stand side by side have no text between them, so the sink is not called with
        // an empty stretch.
        if (textEnd > i)
            sink(line.substr(i, textEnd - i), style);
        if (textEnd == line.size())
            return;
        i = textEnd;
        switch (line[i]) {
        case codes::Bold:
            style.bold = !style.bold;
            break;
        case codes::Underline:
            style.underline = !style.underline;
            break;
        case moderncodes::Italic:
            style.italic = !style.italic;
            break;
        case moderncodes::StrikeThrough:
            style.strikeThrough = !style.strikeThrough;
            break;
        case moderncodes::Reverse:
            style.reverse = !style.reverse;
            break;
        case moderncodes::Monospace:
            style.monospace = !style.monospace;
            break;
        case moderncodes::Reset:
            style = {};
            break;
        default: {
            const ColorCode code = ReadColorCode(line.substr(i));
            if (code.reset) {
                style.fore.reset();
                style.back.reset();
                style.foreIndex = style.backIndex = ModernStyle::NoIndex;
            } else {
                style.fore = code.fore;
                style.foreIndex = code.foreIndex;
                // A code that names only the text colour keeps the background in force. One whose
                // background index lies past the palette does set it, to the default.
                if (code.setsBack) {
                    style.back = code.back;
                    style.backIndex = code.backIndex;
                }
            }
            // The length includes the code byte, so the step by one below the switch must be
            // skipped, or the first character after the code would be lost.
            i += code.length;
            continue;
        }
        }
        ++i;
    }
}

std::vector<ModernRun> ModernRuns(std::string_view line) {
    std::vector<ModernRun> runs;
    ScanModernLine(line, [&runs](std::string_view text, const ModernStyle& style) {
        // Codes that cancel out leave no seam: "a", bold twice, "b" gives the single run "ab". The
        // indices take part in the comparison, so equal colours named by different indices stay
        // separate runs.
        if (!runs.empty() && runs.back().style == style)
            runs.back().text += text;
        else
            runs.push_back({std::string(text), style});
    });
    return runs;
}

bool HoldsModernOnly(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (moderncodes::IsCode(c) && !codes::IsCode(c))
            return true;
        if (c != codes::Color)
            continue;
        int fore = 0, back = 0;
        // Digits are read as the scanner reads them, two at most: "3,16" is found by its
        // background and "160" by its 16, while "016" reads as 01 and is not.
        const std::size_t foreDigits = DigitsAt(line, i + 1, fore);
        if (foreDigits > 0 && fore >= 16)
            return true;
        const std::size_t comma = i + 1 + foreDigits;
        if (foreDigits > 0 && comma < line.size() && line[comma] == ',' &&
            DigitsAt(line, comma + 1, back) > 0 && back >= 16)
            return true;
    }
    return false;
}

namespace {

// Spaces show only their background.
std::size_t BlankLength(std::string_view line, std::size_t at, TextEncoding encoding) {
    if (line[at] == ' ')
        return 1;
    // In UTF-8 the byte A0 may be the tail of another character, so the whole sequence has to
    // match; in the single-byte encoding it is the space itself.
    if (encoding == TextEncoding::Utf8)
        return line.substr(at).starts_with(utf8::NoBreakSpace) ? utf8::NoBreakSpace.size() : 0;
    return line[at] == '\xA0' ? 1 : 0;
}

} // namespace

bool RulesShowDifferently(std::string_view line, TextEncoding encoding) {
    if (HoldsModernOnly(line))
        return true;
    // Only the colour codes without digits remain to tell the rules apart; both set white
    // behind the text, so the text colour must show: a character that is not a space, or an
    // underlined space.
    bool underline = false;
    // True from a colour code without digits until the next colour code with them. Such a code
    // followed only by plain spaces makes no difference, but with " a" after it the "a" does.
    bool lone = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == codes::Underline) {
            underline = !underline;
        } else if (c == codes::Color) {
            lone = i + 1 == line.size() || !IsDigit(line[i + 1]);
        } else if (c != codes::Bold) {
            const std::size_t blank = BlankLength(line, i, encoding);
            if (lone && (blank == 0 || underline))
                return true;
            // A space of several bytes is stepped over whole, so that its second byte is not taken
            // for a visible character. The digits of a colour code pass through here as text too,
            // which does no harm because `lone` is false after them.
            i += std::max<std::size_t>(blank, 1);
            continue;
        }
        ++i;
    }
    return false;
}
