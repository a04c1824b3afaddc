#include "cells/CellEncoder.h"

#include "model/ControlCodes.h"
#include "model/ModernCodes.h"
#include "model/ModernPalette.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace {

constexpr std::uint32_t Unreachable = std::numeric_limits<std::uint32_t>::max();

// Under the Classic rules the text colour a colour code without digits gives: yellow there, but
// the default today, so only cells whose text colour does not show may be left in it.
constexpr CellColor LoneText = 0xFE000000u;

// The style codes in the order they are written, after any colour code of the same place, so
// that the colour code's digits end at a code.
constexpr std::array<std::pair<std::uint8_t, char>, 6> StyleCodes = {{
    {cellstyle::Bold, codes::Bold},
    {cellstyle::Underline, codes::Underline},
    {cellstyle::Italic, moderncodes::Italic},
    {cellstyle::StrikeThrough, moderncodes::StrikeThrough},
    {cellstyle::Reverse, moderncodes::Reverse},
    {cellstyle::Monospace, moderncodes::Monospace},
}};

// The index a colour code writes for a colour under today's rules: 99 for the default, -1 for a
// hex colour, which only a hex code names.
int ModernIndex(CellColor color) {
    if (color == DefaultColor)
        return DefaultColorIndex;
    return IsIndexed(color) ? IndexOf(color) : -1;
}

bool IsHexDigitCell(const Cell& cell) {
    return cell.size == 1 && moderncodes::IsHexDigit(cell.bytes[0]);
}

} // namespace

struct CellEncoder::Spelling {
    std::array<char, 40> text{};
    std::uint8_t size = 0;

    void Add(char c) { text[size++] = c; }
    void AddIndex(int index, bool twoDigits) {
        if (index >= 10 || twoDigits)
            Add(static_cast<char>('0' + index / 10));
        Add(static_cast<char>('0' + index % 10));
    }
    void AddHex(CellColor color) {
        static constexpr char Digits[] = "0123456789abcdef";
        // Colour values hold red in the lowest byte; hex colours are written red first.
        for (const int shift : {4, 0, 12, 8, 20, 16})
            Add(Digits[color >> shift & 0xF]);
    }
    void Append(const Spelling& other) {
        for (std::uint8_t i = 0; i < other.size; ++i)
            Add(other.text[i]);
    }
    std::string_view View() const { return {text.data(), size}; }
};

CellEncoder::CellEncoder(PreviewRules rules)
    : rules_(rules) {
    if (rules == PreviewRules::Classic) {
        start_ = {IndexedColor(1), IndexedColor(0)};
        // A colour code without digits is yellow on white here.
        lone_ = {LoneText, IndexedColor(0)};
    } else {
        start_ = lone_ = {DefaultColor, DefaultColor};
    }
}

void CellEncoder::SpellClassic(Colours to, bool foreOnly, Follower follower, Spelling& best) const {
    const auto consider = [&best](const Spelling& s) {
        if (s.size < best.size)
            best = s;
    };
    if (to == lone_) {
        // Only the code without digits gives the lone text colour.
        if (!follower.digit) {
            Spelling lone;
            lone.Add(codes::Color);
            consider(lone);
        }
        return;
    }
    const int fore = IndexOf(to.fore);
    const auto foreCode = [&](Spelling& s) {
        s.Add(codes::Color);
        s.AddIndex(fore, follower.digit);
    };
    if (foreOnly && !follower.commaDigit) {
        Spelling s;
        foreCode(s);
        consider(s);
    }
    Spelling both;
    both.Add(codes::Color);
    both.AddIndex(fore, false);
    both.Add(',');
    both.AddIndex(IndexOf(to.back), follower.digit);
    consider(both);
    if (to.back == lone_.back && !follower.commaDigit) {
        // White behind the text by the code without digits, then the text colour alone.
        Spelling s;
        s.Add(codes::Color);
        foreCode(s);
        consider(s);
    }
}

void CellEncoder::SpellModern(Colours to, bool foreOnly, Follower follower, Spelling& best) const {
    const auto consider = [&best](const Spelling& s) {
        if (s.size < best.size)
            best = s;
    };
    const int fore = ModernIndex(to.fore);
    const int back = ModernIndex(to.back);
    const auto foreCode = [&](Spelling& s) {
        if (fore >= 0) {
            s.Add(codes::Color);
            s.AddIndex(fore, follower.digit);
        } else {
            s.Add(moderncodes::HexColor);
            s.AddHex(to.fore);
        }
    };
    const bool foreCodeFits = fore >= 0 ? !follower.commaDigit : !follower.commaHex;
    if (foreOnly && foreCodeFits) {
        Spelling s;
        foreCode(s);
        consider(s);
    }
    if (fore >= 0 && back >= 0) {
        Spelling s;
        s.Add(codes::Color);
        s.AddIndex(fore, false);
        s.Add(',');
        s.AddIndex(back, follower.digit);
        consider(s);
    }
    if (fore < 0 && back < 0) {
        Spelling s;
        s.Add(moderncodes::HexColor);
        s.AddHex(to.fore);
        s.Add(',');
        s.AddHex(to.back);
        consider(s);
    }
    if (back >= 0 && to.fore != DefaultColor && foreCodeFits &&
        (fore < 0 || back == DefaultColorIndex)) {
        // The background first, by index or as the default that a bare colour code gives, then
        // the text colour alone.
        Spelling s;
        s.Add(codes::Color);
        if (back != DefaultColorIndex) {
            s.AddIndex(1, false);
            s.Add(',');
            s.AddIndex(back, false);
        }
        foreCode(s);
        consider(s);
    }
    if (fore >= 0 && back < 0 && !follower.commaDigit) {
        // A hex code sets the background with some text colour, then a colour code the text
        // colour by its index or as the default.
        Spelling s;
        s.Add(moderncodes::HexColor);
        s.AddHex(Black);
        s.Add(',');
        s.AddHex(to.back);
        s.Add(codes::Color);
        s.AddIndex(fore, follower.digit);
        consider(s);
    }
    if (to == lone_ && !follower.digit) {
        Spelling lone;
        lone.Add(codes::Color);
        consider(lone);
    }
}

std::uint8_t CellEncoder::SpellSize(Colours to, bool foreOnly, Follower follower) {
    // 26 bits a colour: a hex colour's 24, an index, the default or the lone text colour above.
    const auto bits = [](CellColor c) -> std::uint64_t {
        if (IsHex(c))
            return c;
        if (IsIndexed(c))
            return 1u << 24 | static_cast<std::uint64_t>(IndexOf(c));
        return c == DefaultColor ? 2u << 24 : 3u << 24;
    };
    const std::uint64_t key = bits(to.fore) | bits(to.back) << 26 | std::uint64_t{foreOnly} << 52 |
                              std::uint64_t{follower.digit} << 53 |
                              std::uint64_t{follower.commaDigit} << 54 |
                              std::uint64_t{follower.commaHex} << 55;
    // One place a key, where a newer key may take it over.
    SpellCacheEntry& entry = spellSizes_[(key * 0x9E3779B97F4A7C15u) >> 55];
    if (entry.key != key) {
        entry.key = key;
        entry.size = Spell(to, foreOnly, follower).size;
    }
    return entry.size;
}

CellEncoder::Spelling CellEncoder::Spell(Colours to, bool foreOnly, Follower follower) const {
    Spelling best;
    best.size = std::numeric_limits<std::uint8_t>::max();
    const auto spell = [&](Follower f) {
        if (rules_ == PreviewRules::Classic)
            SpellClassic(to, foreOnly, f, best);
        else
            SpellModern(to, foreOnly, f, best);
    };
    spell(follower);
    if (best.size == std::numeric_limits<std::uint8_t>::max()) {
        // No code ends cleanly before this text: end it with bold switched on and off again.
        spell(Follower{});
        best.Add(codes::Bold);
        best.Add(codes::Bold);
    }
    return best;
}

void CellEncoder::FindRuns(std::span<const Cell> cells, std::span<const std::size_t> joined) {
    runs_.clear();
    auto nextJoined = joined.begin();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const bool needsFore = ShowsFore(cell);
        const bool needsBack = ShowsBack(cell);
        const CellColor fore = needsFore ? cell.fore : DefaultColor;
        const CellColor back = needsBack ? cell.back : DefaultColor;
        const bool joinedHere = nextJoined != joined.end() && *nextJoined == i;
        if (joinedHere)
            ++nextJoined;
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.styles == cell.styles && last.needsFore == needsFore &&
                last.needsBack == needsBack && last.fore == fore && last.back == back) {
                last.end = i + 1;
                continue;
            }
            // A joined cell goes into the run before it, which then needs what either needs.
            if (joinedHere && last.styles == cell.styles &&
                (!last.needsFore || !needsFore || last.fore == fore) &&
                (!last.needsBack || !needsBack || last.back == back)) {
                if (needsFore)
                    last.fore = fore;
                if (needsBack)
                    last.back = back;
                last.needsFore = last.needsFore || needsFore;
                last.needsBack = last.needsBack || needsBack;
                last.end = i + 1;
                continue;
            }
        }
        Follower follower;
        const char first = cell.size > 0 ? cell.bytes[0] : ' ';
        follower.digit = IsDigit(first);
        if (first == ',' && cell.size == 1 && i + 1 < cells.size()) {
            follower.commaDigit = cells[i + 1].size > 0 && IsDigit(cells[i + 1].bytes[0]);
            follower.commaHex =
                i + 7 <= cells.size() &&
                std::all_of(cells.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            cells.begin() + static_cast<std::ptrdiff_t>(i + 7), IsHexDigitCell);
        }
        runs_.push_back({i, i + 1, cell.styles, needsFore, needsBack, fore, back, follower});
    }
}

// A shortest path through the runs: at each run the colours in force are those it needs, and a
// colour that does not show there is one of the few worth keeping: the last or the next one
// needed, or one that a short code sets.
void CellEncoder::Choose() {
    nodes_.clear();
    runNodes_.clear();
    nodes_.push_back({start_, 0, -1, false});
    runNodes_.push_back(0);
    runNodes_.push_back(1);

    // The next colour each run's neighbours need, found from the end.
    std::vector<std::pair<CellColor, CellColor>> nextNeeded(runs_.size());
    std::pair<CellColor, CellColor> next{start_.fore, start_.back};
    for (std::size_t r = runs_.size(); r-- > 0;) {
        nextNeeded[r] = next;
        if (runs_[r].needsFore)
            next.first = runs_[r].fore;
        if (runs_[r].needsBack)
            next.second = runs_[r].back;
    }

    CellColor lastFore = start_.fore;
    CellColor lastBack = start_.back;
    std::uint8_t styles = 0;
    const CellColor cheapFore = IndexedColor(1);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        std::array<CellColor, 5> fores{};
        std::size_t foreCount = 0;
        std::array<CellColor, 5> backs{};
        std::size_t backCount = 0;
        const auto add = [](auto& list, std::size_t& count, CellColor c) {
            if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count), c) ==
                list.begin() + static_cast<std::ptrdiff_t>(count))
                list[count++] = c;
        };
        if (run.needsFore) {
            add(fores, foreCount, run.fore);
        } else {
            for (const CellColor c :
                 {lastFore, nextNeeded[r].first, cheapFore, lone_.fore, start_.fore})
                add(fores, foreCount, c);
        }
        if (run.needsBack) {
            add(backs, backCount, run.back);
        } else {
            for (const CellColor c : {lastBack, nextNeeded[r].second, lone_.back, start_.back})
                add(backs, backCount, c);
        }

        const std::size_t firstPrevious = runNodes_[r];
        const std::size_t endPrevious = runNodes_[r + 1];
        std::size_t cheapestPrevious = firstPrevious;
        for (std::size_t p = firstPrevious; p < endPrevious; ++p) {
            if (nodes_[p].cost < nodes_[cheapestPrevious].cost)
                cheapestPrevious = p;
        }
        const auto toggles =
            static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(styles ^ run.styles)));
        const Follower afterColour = toggles > 0 ? Follower{} : run.follower;
        const auto stylesOn =
            static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(run.styles)));
        const Follower afterReset = stylesOn > 0 ? Follower{} : run.follower;

        for (std::size_t f = 0; f < foreCount; ++f) {
            for (std::size_t b = 0; b < backCount; ++b) {
                const Colours to{fores[f], backs[b]};
                // Every code sets the text colour, so the lone text colour comes with white only.
                if (to.fore == LoneText && to.back != lone_.back)
                    continue;
                Node node{to, Unreachable, -1, false};
                for (std::size_t p = firstPrevious; p < endPrevious; ++p) {
                    const Colours from = nodes_[p].colours;
                    const std::uint32_t colour =
                        from == to ? 0 : SpellSize(to, from.back == to.back, afterColour);
                    const std::uint32_t cost = nodes_[p].cost + toggles + colour;
                    // On a tie the colours stay: a change then comes as early as it can.
                    if (cost < node.cost || (cost == node.cost && from == to)) {
                        node.cost = cost;
                        node.previous = static_cast<std::int32_t>(p);
                    }
                }
                if (rules_ == PreviewRules::Modern) {
                    const std::uint32_t colour =
                        to == start_ ? 0 : SpellSize(to, to.back == start_.back, afterReset);
                    const std::uint32_t cost =
                        nodes_[cheapestPrevious].cost + 1 + stylesOn + colour;
                    if (cost < node.cost) {
                        node.cost = cost;
                        node.previous = static_cast<std::int32_t>(cheapestPrevious);
                        node.reset = true;
                    }
                }
                nodes_.push_back(node);
            }
        }
        runNodes_.push_back(nodes_.size());
        if (run.needsFore)
            lastFore = run.fore;
        if (run.needsBack)
            lastBack = run.back;
        styles = run.styles;
    }
}

void CellEncoder::Write(std::span<const Cell> cells, std::string& text) const {
    std::vector<std::size_t> path(runs_.size());
    std::size_t best = runNodes_[runs_.size()];
    for (std::size_t n = best; n < nodes_.size(); ++n) {
        if (nodes_[n].cost < nodes_[best].cost)
            best = n;
    }
    for (std::size_t r = runs_.size(); r-- > 0;) {
        path[r] = best;
        best = static_cast<std::size_t>(nodes_[best].previous);
    }

    text.clear();
    Colours colours = start_;
    std::uint8_t styles = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        const Node& node = nodes_[path[r]];
        if (node.reset) {
            text += moderncodes::Reset;
            colours = start_;
            styles = 0;
        }
        const std::uint8_t toggles = styles ^ run.styles;
        if (colours != node.colours)
            text += Spell(node.colours, colours.back == node.colours.back,
                          toggles != 0 ? Follower{} : run.follower)
                        .View();
        for (const auto& [style, code] : StyleCodes) {
            if ((toggles & style) != 0)
                text += code;
        }
        for (std::size_t i = run.begin; i < run.end; ++i)
            text += cells[i].Bytes();
        colours = node.colours;
        styles = run.styles;
    }
}

void CellEncoder::Encode(std::span<const Cell> cells, std::string& text,
                         std::span<const std::size_t> joined) {
    FindRuns(cells, joined);
    Choose();
    Write(cells, text);
}

std::string EncodeCells(std::span<const Cell> cells, PreviewRules rules) {
    std::string text;
    CellEncoder(rules).Encode(cells, text);
    return text;
}
