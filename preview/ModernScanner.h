#pragma once

#include "model/Palette.h"
#include "model/TextEncoding.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The formatting in force at a place of a line under today's rules. An empty colour is the
// default: the preview's black text or white background.
struct ModernStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    bool reverse = false;
    bool monospace = false;
    std::optional<ColorValue> fore;
    std::optional<ColorValue> back;
    // The index a colour code named for each colour, or NoIndex for a hex colour or the default:
    // an index stays itself where another has the same colour value.
    static constexpr int NoIndex = -1;
    int foreIndex = NoIndex;
    int backIndex = NoIndex;

    bool operator==(const ModernStyle&) const = default;
};

// How many bytes the code at the start of `text` takes, the code byte included: a colour code
// with its digits and comma, a hex colour with its colours, every other code one byte. 0 when the
// text does not start with a code.
std::size_t ModernCodeLength(std::string_view text);

// Reads one line under today's rules. Every line starts with the defaults; the codes are
// consumed and never shown; the text between them goes to the sink with the style in force.
void ScanModernLine(std::string_view line,
                    const std::function<void(std::string_view text, const ModernStyle&)>& sink);

// The stretches of text of a line, each with its style, neighbours of equal style joined.
struct ModernRun {
    std::string text;
    ModernStyle style;
    bool operator==(const ModernRun&) const = default;
};
std::vector<ModernRun> ModernRuns(std::string_view line);

// True when the line holds a code or colour that only today's rules show: a code byte beyond
// bold, colour and underline, or a colour code naming an index 16..99.
bool HoldsModernOnly(std::string_view line);

// True when the Classic and the Modern rules show the line differently: it holds what only today's
// rules show, or a colour code without digits (yellow under the Classic rules, a reset of the
// colours today) before text that shows its colour.
bool RulesShowDifferently(std::string_view line, TextEncoding encoding);
