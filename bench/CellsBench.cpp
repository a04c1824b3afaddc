// Cells from text and back, per cell: reading lines into cells and writing them back in the
// shortest codes, on the largest popup and on 1,000 and 10,000 lines of art made with the
// statistics of real art. Writing must cost at most three times reading, and ten times the lines
// at most twelve times the time. TidyArt tidies the 10,000 lines and says in its label how many
// bytes it saved and how many lines are longer than 400 bytes before and after; TidyArt/1 the
// same art with its full blocks on their own colour.
#include "bench/BenchInput.h"
#include "cells/Tidy.h"
#include "model/ModernPalette.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// The largest popup as typed: a colour code before every eight characters.
std::vector<std::string> PopupLines() {
    std::vector<std::string> lines;
    for (const auto& line : LargestPopup().lines) {
        std::string typed;
        for (const auto& piece : line)
            typed += "\x03" + std::to_string(ColorToMircIndex(piece.fore)) + "," +
                     std::to_string(ColorToMircIndex(piece.back)) + piece.text;
        lines.push_back(std::move(typed));
    }
    return lines;
}

// Art as editors write it: lines of 40 to 200 cells in runs of one to seven cells of spaces on a
// colour, full blocks in a colour, half blocks in two and now and then a word; a full colour code
// before every run, whichever colour shows, with two digits in half the pieces; now and then a
// code written twice or bold switched on and off. A piece draws with six colours, one in five of
// them from the hundred. Full blocks stand on any of them, or, as many artists write them to close
// the gap some clients leave under a block, on their own colour.
enum class BlockBackground { Any, OwnColour };
std::vector<std::string> ArtLines(int count, BlockBackground blocks = BlockBackground::Any) {
    std::mt19937 random(2024);
    std::vector<std::string> lines;
    const auto index = [&random] {
        return random() % 5 == 0 ? 16 + static_cast<int>(random() % 83)
                                 : static_cast<int>(random() % 16);
    };
    std::vector<int> colours(6);
    bool twoDigits = false;
    char number[8];
    for (int n = 0; n < count; ++n) {
        if (n % 50 == 0) {
            for (int& c : colours)
                c = index();
            twoDigits = random() % 2 == 0;
        }
        const auto colour = [&] { return colours[random() % colours.size()]; };
        std::string line;
        const int width = 40 + static_cast<int>(random() % 161);
        for (int cells = 0; cells < width;) {
            const int run = 1 + static_cast<int>(random() % 7);
            const int back = colour();
            const int fore = colour();
            const bool twice = random() % 10 == 0;
            const bool boldTwice = random() % 20 == 0;
            const auto kind = random() % 10;
            const bool block = kind >= 4 && kind < 8;
            std::snprintf(number, sizeof number, twoDigits ? "%02d,%02d" : "%d,%d", fore,
                          block && blocks == BlockBackground::OwnColour ? fore : back);
            const std::string code = std::string("\x03") + number;
            line += code;
            if (twice)
                line += code;
            if (boldTwice)
                line += "\x02\x02";
            for (int i = 0; i < run; ++i)
                line += kind < 4 ? " " : kind < 8 ? "\u2588" : kind < 9 ? "\u2580" : "w";
            cells += run;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

struct Decoded {
    std::vector<std::vector<Cell>> lines;
    long long cells = 0;
};

Decoded DecodeAll(const std::vector<std::string>& lines, PreviewRules rules,
                  TextEncoding encoding) {
    Decoded decoded;
    CellDecoder decoder(rules, encoding);
    for (const std::string& line : lines) {
        decoded.lines.emplace_back();
        decoder.Decode(line, decoded.lines.back());
        decoded.cells += static_cast<long long>(decoded.lines.back().size());
    }
    return decoded;
}

void Decode(benchmark::State& state, const std::vector<std::string>& lines, PreviewRules rules,
            TextEncoding encoding) {
    CellDecoder decoder(rules, encoding);
    std::vector<Cell> cells;
    long long count = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            decoder.Decode(line, cells);
            count += static_cast<long long>(cells.size());
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(count);
}

void Encode(benchmark::State& state, const std::vector<std::string>& lines, PreviewRules rules,
            TextEncoding encoding) {
    const Decoded decoded = DecodeAll(lines, rules, encoding);
    CellEncoder encoder(rules);
    std::string text;
    for (auto _ : state) {
        for (const std::vector<Cell>& cells : decoded.lines)
            encoder.Encode(cells, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(decoded.cells * static_cast<long long>(state.iterations()));
}

void DecodePopup(benchmark::State& state) {
    static const std::vector<std::string> lines = PopupLines();
    Decode(state, lines, PreviewRules::Classic, TextEncoding::Windows1252);
}
void EncodePopup(benchmark::State& state) {
    static const std::vector<std::string> lines = PopupLines();
    Encode(state, lines, PreviewRules::Classic, TextEncoding::Windows1252);
}
void DecodeArt(benchmark::State& state) {
    const std::vector<std::string> lines = ArtLines(static_cast<int>(state.range(0)));
    Decode(state, lines, PreviewRules::Modern, TextEncoding::Utf8);
}
void EncodeArt(benchmark::State& state) {
    const std::vector<std::string> lines = ArtLines(static_cast<int>(state.range(0)));
    Encode(state, lines, PreviewRules::Modern, TextEncoding::Utf8);
}

void TidyArt(benchmark::State& state) {
    constexpr std::size_t Long = 400;
    const std::vector<std::string> lines =
        ArtLines(10000, state.range(0) == 0 ? BlockBackground::Any : BlockBackground::OwnColour);
    Tidier tidier(PreviewRules::Modern, TextEncoding::Utf8, DocumentKind::Art);
    std::size_t before = 0, after = 0, longBefore = 0, longAfter = 0;
    std::string tidied;
    for (auto _ : state) {
        before = after = longBefore = longAfter = 0;
        for (const std::string& line : lines) {
            const std::size_t size = tidier.Tidy(line, tidied) ? tidied.size() : line.size();
            before += line.size();
            after += size;
            longBefore += line.size() > Long ? 1 : 0;
            longAfter += size > Long ? 1 : 0;
        }
    }
    state.SetItemsProcessed(static_cast<long long>(lines.size()) *
                            static_cast<long long>(state.iterations()));
    state.SetLabel("bytes " + std::to_string(before) + " to " + std::to_string(after) +
                   "; lines over 400 bytes " + std::to_string(longBefore) + " to " +
                   std::to_string(longAfter) + " of " + std::to_string(lines.size()));
}

} // namespace

BENCHMARK(DecodePopup)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodePopup)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeArt)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeArt)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TidyArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
