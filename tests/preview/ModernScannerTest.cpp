#include "preview/ModernScanner.h"
#include "model/ModernPalette.h"
#include "tests/support/CaretCodes.h"

#include <gtest/gtest.h>

namespace {

ModernStyle Colours(std::optional<ColorValue> fore, std::optional<ColorValue> back) {
    ModernStyle style;
    style.fore = fore;
    style.back = back;
    return style;
}

// Colours named by index keep the index as well as its colour value.
ModernStyle Indexed(std::optional<int> fore, std::optional<int> back) {
    ModernStyle style;
    if (fore) {
        style.fore = ModernIndexToColor(*fore);
        style.foreIndex = *fore;
    }
    if (back) {
        style.back = ModernIndexToColor(*back);
        style.backIndex = *back;
    }
    return style;
}

struct Corner {
    const char* line;
    std::vector<ModernRun> runs;
};

// The corners the conventions leave open, decided as most clients do.
const Corner Corners[] = {
    // A colour code that ends the line takes nothing of the next one and shows nothing.
    {"a^C", {{"a", {}}}},
    {"a^C4", {{"a", {}}}},
    {"a^C4,", {{"a", {}}, {",", Indexed(4, {})}}},
    // ^C and ^D with no colour after them reset both colours; what follows is text.
    {"^C4,5a^Cb", {{"a", Indexed(4, 5)}, {"b", {}}}},
    {"^C4,5a^C,6b", {{"a", Indexed(4, 5)}, {",6b", {}}}},
    {"^C4,5a^Db", {{"a", Indexed(4, 5)}, {"b", {}}}},
    {"^C4a^D12345Gb", {{"a", Indexed(4, {})}, {"12345Gb", {}}}},
    // A hex colour's comma belongs to it only before six more hex digits.
    {"^D00ff00,12x", {{",12x", Colours(MakeColor(0, 255, 0), {})}}},
    // A code without a background keeps the one before; 99 is the default, either side.
    {"^C2,8a^C4b", {{"a", Indexed(2, 8)}, {"b", Indexed(4, 8)}}},
    {"^C4,2a^C99,99b", {{"a", Indexed(4, 2)}, {"b", {}}}},
    // A third digit is text.
    {"^C123", {{"3", Indexed(12, {})}}},
    // Reset ends every style and colour at once.
    {"^B^]^V^C5x^Oy",
     {{"x",
       [] {
           ModernStyle s = Indexed(5, {});
           s.bold = s.italic = s.reverse = true;
           return s;
       }()},
      {"y", {}}}},
};

} // namespace

TEST(ModernScanner, CornersOfTheConventions) {
    for (const Corner& corner : Corners)
        EXPECT_EQ(ModernRuns(CaretCodes(corner.line)), corner.runs) << corner.line;
}

TEST(ModernScanner, CodeLengthCoversDigitsAndHexColours) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"^C", 1},
        {"^C4", 2},
        {"^C04,", 3},
        {"^C04,1", 5},
        {"^C04,123", 6},
        {"^DA0B0C0", 7},
        {"^DA0B0C0,0B0C0D", 14},
        {"^DA0B0C", 1},
        {"^V12", 1},
        {"x", 0},
        {"", 0},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(ModernCodeLength(CaretCodes(text)), length) << text;
}

TEST(ModernScanner, TellsWhatOnlyModernRulesShow) {
    const std::pair<const char*, bool> cases[] = {
        {"^C4,1plain ^Bbold^_under", false},
        {"^C15,15x", false},
        {"^C16x", true},
        {"^C4,99x", true},
        {"^C4,x99", false},
        {"^]italic", true},
        {"^DFF0000red", true},
        {"^Oreset", true},
        {"^Qmono", true},
    };
    for (const auto& [line, modern] : cases)
        EXPECT_EQ(HoldsModernOnly(CaretCodes(line)), modern) << line;
}

// A colour code without digits is yellow under the Classic rules and a reset today: the rules
// differ where text after it shows its colour, up to the next colour code.
TEST(ModernScanner, TellsWhereTheRulesShowALineDifferently) {
    const struct {
        const char* line;
        TextEncoding encoding;
        bool differs;
    } cases[] = {
        {"^C4,1plain ^Bbold^_under", TextEncoding::Windows1252, false},
        {"^C16x", TextEncoding::Windows1252, true},
        {"^Oreset", TextEncoding::Windows1252, true},
        {"^Cyellow", TextEncoding::Windows1252, true},
        {"^C4,1red^C black", TextEncoding::Windows1252, true},
        {"^C,5", TextEncoding::Windows1252, true},
        {"^C^Bbold", TextEncoding::Windows1252, true},
        {"text^C", TextEncoding::Windows1252, false},
        {"^C4,1art^C  \xA0 ", TextEncoding::Windows1252, false},
        {"^C4,1art^C \xC2\xA0 ", TextEncoding::Utf8, false},
        {"^C \xC2\xA0x", TextEncoding::Utf8, true},
        {"^C \xA0", TextEncoding::Utf8, true},
        {"^C^_  ", TextEncoding::Windows1252, true},
        {"^_^C^_  ", TextEncoding::Windows1252, false},
        {"^C  ^C4text", TextEncoding::Windows1252, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RulesShowDifferently(CaretCodes(c.line), c.encoding), c.differs) << c.line;
}

TEST(ModernScanner, PaletteMatchesPublishedExtendedColours) {
    EXPECT_EQ(ModernIndexToColor(4), MircIndexToColor(4));
    EXPECT_EQ(ModernIndexToColor(16), MakeColor(0x47, 0, 0));
    EXPECT_EQ(ModernIndexToColor(52), MakeColor(0xff, 0, 0));
    EXPECT_EQ(ModernIndexToColor(87), MakeColor(0xff, 0x94, 0xd3));
    EXPECT_EQ(ModernIndexToColor(88), MakeColor(0, 0, 0));
    EXPECT_EQ(ModernIndexToColor(98), MakeColor(0xff, 0xff, 0xff));
}
