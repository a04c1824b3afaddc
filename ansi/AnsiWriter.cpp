#include "ansi/AnsiWriter.h"

#include "ansi/AnsiColours.h"
#include "ansi/AnsiImport.h"
#include "ansi/CodePage437.h"
#include "cells/CellDecoder.h"
#include "model/ModernPalette.h"

#include <algorithm>

namespace {

// A colour as SGR sets it: one of the sixteen, or a colour value.
struct SgrColour {
    int ansi = -1;
    ColorValue value = 0;
    bool operator==(const SgrColour&) const = default;
};

SgrColour SgrOf(CellColor shown) {
    if (shown == DefaultColor)
        return {7, 0};
    if (shown == ShownDefaultBackground)
        return {0, 0};
    if (IsIndexed(shown) && IndexOf(shown) < 16) {
        const auto found = std::find(AnsiToPalette.begin(), AnsiToPalette.end(),
                                     static_cast<std::uint8_t>(IndexOf(shown)));
        return {static_cast<int>(found - AnsiToPalette.begin()), 0};
    }
    return {-1, IsIndexed(shown) ? ModernIndexToColor(IndexOf(shown)) : shown & 0xFFFFFFu};
}

// The byte that stands for the character on the screen; the glyphs of CR, LF, TAB, the
// end-of-file byte and ESC would be read as what they are.
char ByteOf(char32_t character) {
    const std::optional<unsigned char> byte = UnicodeToCp437(character);
    if (!byte || *byte == '\t' || *byte == '\n' || *byte == '\r' || *byte == 26 || *byte == 27)
        return '?';
    return static_cast<char>(*byte);
}

class Pen {
public:
    // The SGR sequence that goes from the pen's colours to these, empty when they are the same.
    std::string To(SgrColour fore, SgrColour back) {
        const bool bold = fore.ansi >= 8;
        const bool blink = back.ansi >= 8;
        std::string codes;
        const bool reset = (bold_ && !bold) || (blink_ && !blink);
        if (reset) {
            codes = "0";
            bold_ = blink_ = false;
            fore_ = {7, 0};
            back_ = {0, 0};
        }
        const auto add = [&codes](const std::string& code) {
            codes += (codes.empty() ? "" : ";") + code;
        };
        if (bold && !bold_)
            add("1");
        if (blink && !blink_)
            add("5");
        if (fore != fore_)
            add(fore.ansi >= 0 ? std::to_string(30 + (fore.ansi & 7)) : Rgb("38", fore.value));
        if (back != back_)
            add(back.ansi >= 0 ? std::to_string(40 + (back.ansi & 7)) : Rgb("48", back.value));
        bold_ = bold;
        blink_ = blink;
        anyBlink_ = anyBlink_ || blink;
        fore_ = fore;
        back_ = back;
        return codes.empty() ? codes : "\x1b[" + codes + "m";
    }
    // Some cell asked for a bright background, which takes the record's iCE flag.
    bool AnyBlink() const { return anyBlink_; }

private:
    static std::string Rgb(const char* which, ColorValue value) {
        return std::string(which) + ";2;" + std::to_string(value & 0xFF) + ";" +
               std::to_string((value >> 8) & 0xFF) + ";" + std::to_string((value >> 16) & 0xFF);
    }
    bool bold_ = false;
    bool blink_ = false;
    bool anyBlink_ = false;
    SgrColour fore_{7, 0};
    SgrColour back_{0, 0};
};

} // namespace

std::string AnsiArtBytes(std::span<const std::vector<Cell>> rows,
                         const std::optional<SauceRecord>& keep) {
    std::size_t widest = 0;
    for (const std::vector<Cell>& row : rows)
        widest = std::max(widest, row.size());
    const std::size_t width =
        std::max<std::size_t>(widest, keep ? static_cast<std::size_t>(ScreenWidthOf(keep)) : 80);
    std::string art = "\x1b[0m";
    Pen pen;
    SgrColour fore{7, 0};
    for (const std::vector<Cell>& row : rows) {
        for (const Cell& cell : row) {
            // A blank shows no text colour: the one in use stays.
            if (ShowsTextColor(cell) || cell.Has(cellstyle::Reverse))
                fore = SgrOf(TextColorOf(cell));
            art += pen.To(fore, SgrOf(BackgroundOf(cell)));
            art += ByteOf(cell.character);
        }
        if (row.size() < width)
            art += "\r\n";
    }
    art += "\x1b[0m";
    SauceRecord record = keep.value_or(SauceRecord{});
    record.dataType = 1;
    record.fileType = 1;
    record.tinfo1 = static_cast<std::uint16_t>(std::min<std::size_t>(width, 0xFFFF));
    record.tinfo2 = static_cast<std::uint16_t>(std::min<std::size_t>(rows.size(), 0xFFFF));
    record.flags = static_cast<std::uint8_t>(pen.AnyBlink() ? record.flags | 1 : record.flags & ~1);
    // The bytes are code page 437 whatever the art was drawn in before.
    if (!record.NamesCodePage437Font())
        record.tinfoS = "IBM VGA";
    const std::size_t artSize = art.size();
    return art + SauceBytes(record, artSize);
}

std::string AnsiArtBytesOfLines(std::span<const std::string> lines, PreviewRules rules,
                                TextEncoding encoding, const std::optional<SauceRecord>& keep) {
    CellDecoder decoder(rules, encoding);
    std::vector<std::vector<Cell>> rows(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        decoder.Decode(lines[i], rows[i]);
    return AnsiArtBytes(rows, keep);
}
