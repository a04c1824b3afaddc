// Show of the largest popup, from the click until the deferred repaint is done, against
// libvterm taking in the same coloured text one call per byte, for the classic text and for a
// UTF-8 document of block characters; the same under the Modern rules, with a code of each kind
// every eight characters against the SGR sequences of the same attributes; one keystroke under
// the live preview, against that Show; and filling in a line of nothing but placeholders, of 40,
// 400 and 4,000 KB, whose time must grow linearly with its length; and art of lines of 200,000
// characters.
#include "app/PopupEditor.h"
#include "app/PreviewPane.h"
#include "bench/BenchInput.h"
#include "bench/BenchProgram.h"
#include "model/ModernPalette.h"
#include "preview/LinePreparation.h"
#include "preview/LivePreview.h"
#include "tests/support/SampleIdentity.h"

#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <vterm.h>

namespace {

// The nick that starts every line of the preview.
void NameTheNicks(Identity& identity) {
    identity.TargetNick = "Bench";
    identity.Nick = "<Alpha> ";
}

// The popup as typed: each eight-character piece after its colour code, and placeholders at the
// start of every line; the text the console receives is what libvterm is fed.
struct Popup {
    std::string editorText;
    ColouredText shown;
};

// Each line starts with the placeholders, which the preview shows as `filled`. Block art draws
// with blocks: every character of the text a full block, three bytes in UTF-8.
Popup MakePopup(ColouredText shown, bool blocks, const std::string& placeholders,
                const std::string& filled) {
    Popup p;
    p.shown = std::move(shown);
    for (auto& line : p.shown.lines) {
        std::string typed = placeholders;
        for (auto& piece : line) {
            if (blocks) {
                std::string art;
                for (std::size_t i = 0; i < piece.text.size(); ++i)
                    art += "\xE2\x96\x88";
                piece.text = art;
            }
            typed += "\x03" + std::to_string(ColorToMircIndex(piece.fore)) + "," +
                     std::to_string(ColorToMircIndex(piece.back)) + piece.text;
        }
        p.editorText += typed + "\r\n";
        line.front().text = filled + line.front().text;
    }
    return p;
}

const Popup& TheLargestPopup() {
    static const Popup popup = MakePopup(LargestPopup(), false, "$1 $me ", "Bench Alpha ");
    return popup;
}

const Popup& TheLargestBlockPopup() {
    static const Popup popup = MakePopup(LargestPopup(), true, "$1 $me ", "Bench Alpha ");
    return popup;
}

// Art of that many lines of 200 characters, a colour change every eight.
constexpr int ArtLineLength = 200;
Popup MakeArt(int lines) {
    return MakePopup(ColouredLines(lines, ArtLineLength), false, "", "");
}

const Popup& TheTenThousandLinesOfArt() {
    static const Popup art = MakeArt(10000);
    return art;
}

// The largest popup with today's codes: before every eight characters one code, in turn bold,
// italic, underline, strike-through, reverse, monospace, an extended colour pair, a hex colour
// pair and reset; the terminal bytes set the same attributes with SGR sequences.
struct ModernPopup {
    std::string editorText;
    std::string terminalBytes;
    long long textCharacters = 0;
};

const ModernPopup& TheLargestModernPopup() {
    static const ModernPopup popup = [] {
        ModernPopup p;
        char code[64];
        for (int line = 0; line < 101; ++line) {
            bool bold = false, italic = false, underline = false, strike = false, reverse = false;
            p.terminalBytes += "\x1b[0m";
            for (int at = 0; at < 4096; at += 8) {
                const int k = (line + at / 8) % 9;
                const auto toggle = [&](bool& on, char byte, int onCode, int offCode) {
                    on = !on;
                    p.editorText += byte;
                    std::snprintf(code, sizeof code, "\x1b[%dm", on ? onCode : offCode);
                    p.terminalBytes += code;
                };
                const auto sgrColours = [&](ColorValue fore, ColorValue back) {
                    std::snprintf(code, sizeof code, "\x1b[38;2;%u;%u;%u;48;2;%u;%u;%um",
                                  fore & 0xFF, fore >> 8 & 0xFF, fore >> 16 & 0xFF, back & 0xFF,
                                  back >> 8 & 0xFF, back >> 16 & 0xFF);
                    p.terminalBytes += code;
                };
                switch (k) {
                case 0:
                    toggle(bold, '\x02', 1, 22);
                    break;
                case 1:
                    toggle(italic, '\x1D', 3, 23);
                    break;
                case 2:
                    toggle(underline, '\x1F', 4, 24);
                    break;
                case 3:
                    toggle(strike, '\x1E', 9, 29);
                    break;
                case 4:
                    toggle(reverse, '\x16', 7, 27);
                    break;
                case 5:
                    p.editorText += '\x11';
                    break;
                case 6: {
                    const int fore = 16 + (line + at) % 83, back = (line * 7 + at) % 99;
                    std::snprintf(code, sizeof code, "\x03%02d,%02d", fore, back);
                    p.editorText += code;
                    sgrColours(ModernIndexToColor(fore), ModernIndexToColor(back));
                    break;
                }
                case 7: {
                    const unsigned fore = static_cast<unsigned>(line * 4099 + at) & 0xFFFFFFu;
                    const unsigned back = ~fore & 0xFFFFFFu;
                    std::snprintf(code, sizeof code, "\x04%06X,%06X", fore, back);
                    p.editorText += code;
                    sgrColours(
                        MakeColor(static_cast<int>(fore >> 16), fore >> 8 & 0xFF, fore & 0xFF),
                        MakeColor(static_cast<int>(back >> 16), back >> 8 & 0xFF, back & 0xFF));
                    break;
                }
                default:
                    bold = italic = underline = strike = reverse = false;
                    p.editorText += '\x0F';
                    p.terminalBytes += "\x1b[0m";
                    break;
                }
                std::string text;
                for (int i = 0; i < 8; ++i)
                    text.push_back(static_cast<char>('a' + (at + i + line) % 26));
                p.editorText += text;
                p.terminalBytes += text;
                p.textCharacters += 8;
            }
            p.editorText += "\r\n";
            p.terminalBytes += "\r\n";
        }
        return p;
    }();
    return popup;
}

void ShowOnce(benchmark::State& state, const std::string& editorText, PreviewRules rules,
              TextEncoding encoding, long long characters,
              DocumentKind kind = DocumentKind::Popup) {
    BenchProgram bench;
    TForm1& form = bench.form;
    NameTheNicks(bench.program.State().identity);
    form.SetRules(rules);
    form.show();
    form.Document().SetText(editorText);
    form.Document().SetEncoding(encoding);
    form.Document().SetKind(kind);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Button4->click();
        QCoreApplication::processEvents();
    }
    form.SetRules(PreviewRules::Classic);
    state.SetItemsProcessed(state.iterations() * characters);
}

// The program with its window shown and the nicks named, as the live preview's benchmarks start.
struct ShownProgram {
    ShownProgram() {
        NameTheNicks(app.identity);
        form.show();
    }
    BenchProgram bench;
    TForm1& form = bench.form;
    AppState& app = bench.program.State();
};

// One key typed into the middle of line 50 and taken out again (0), or a line break put there and
// taken out again (1, which moves the rows of the 50 lines after it), each followed by the live
// preview's render until the deferred repaint is done. Per character of the popup, as Show.
void LiveKeystroke(benchmark::State& state) {
    ShownProgram shown;
    TForm1& form = shown.form;
    AppState& app = shown.app;
    form.Document().SetText(TheLargestPopup().editorText);
    form.Button4->click();
    QCoreApplication::processEvents();
    PopupPreview preview(*form.ColorConsole1);
    LivePreview live(*form.ColorConsole1, preview);
    live.Update(form.Document(), app.identity, app.arrays.PopupLines, form.PreviewPane1->clock);
    // The view on line 50, which is repainted with every key.
    form.ColorConsole1->ScrollTo(0, form.ColorConsole1->Rows() / 2);
    QCoreApplication::processEvents();

    const std::string_view key = state.range(0) == 0 ? "x" : "\r\n";
    const TextPosition at{50, 2000};
    bool typed = false;
    for (auto _ : state) {
        // The editor's own work for the key, its repaint included, is not the preview's.
        state.PauseTiming();
        const TextPosition end =
            typed ? form.Memo1->Text().PositionOf(form.Memo1->Text().OffsetOf(at) +
                                                  static_cast<long long>(key.size()))
                  : at;
        form.Memo1->Replace(at, end, typed ? std::string_view() : key);
        typed = !typed;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        live.Update(form.Document(), app.identity, app.arrays.PopupLines, form.PreviewPane1->clock);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * TheLargestPopup().shown.TextCharacters());
}

// The live preview after a fill on the canvas wrote back 4,000 rows in the middle of 100,000
// lines of art, one edit a row, between two updates; per row written.
void LiveAfterRowsRewritten(benchmark::State& state) {
    ShownProgram shown;
    TForm1& form = shown.form;
    AppState& app = shown.app;
    constexpr int lines = 100000;
    constexpr int rows = 4000;
    form.Document().SetKind(DocumentKind::Art);
    form.Document().SetText(MakeArt(lines).editorText);
    PopupPreview preview(*form.ColorConsole1);
    LivePreview live(*form.ColorConsole1, preview);
    live.Update(form.Document(), app.identity, app.arrays.PopupLines, form.PreviewPane1->clock);
    char mark = 'a';
    for (auto _ : state) {
        state.PauseTiming();
        mark = mark == 'a' ? 'b' : 'a';
        for (int row = lines / 2; row < lines / 2 + rows; ++row)
            form.Memo1->Replace({row, 0}, {row, 1}, std::string(1, mark));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        live.Update(form.Document(), app.identity, app.arrays.PopupLines, form.PreviewPane1->clock);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void PreviewShowModern(benchmark::State& state) {
    ShowOnce(state, TheLargestModernPopup().editorText, PreviewRules::Modern,
             TextEncoding::Windows1252, TheLargestModernPopup().textCharacters);
}

void LibvtermPerByteModernText(benchmark::State& state) {
    const std::string& bytes = TheLargestModernPopup().terminalBytes;
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, 0);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    for (auto _ : state) {
        for (const char c : bytes)
            vterm_input_write(vt, &c, 1);
    }
    vterm_free(vt);
    state.SetItemsProcessed(state.iterations() * TheLargestModernPopup().textCharacters);
}

void PreviewShow(benchmark::State& state) {
    ShowOnce(state, TheLargestPopup().editorText, PreviewRules::Classic, TextEncoding::Windows1252,
             TheLargestPopup().shown.TextCharacters());
}

// The block popup holds as many characters as the classic one, which counts them as its bytes.
void PreviewShowUtf8Blocks(benchmark::State& state) {
    ShowOnce(state, TheLargestBlockPopup().editorText, PreviewRules::Classic, TextEncoding::Utf8,
             TheLargestPopup().shown.TextCharacters());
}

void FeedLibvterm(benchmark::State& state, const Popup& popup, bool utf8, long long characters) {
    const std::string bytes = AsTerminalBytes(popup.shown);
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, utf8 ? 1 : 0);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    for (auto _ : state) {
        for (const char c : bytes)
            vterm_input_write(vt, &c, 1);
    }
    vterm_free(vt);
    state.SetItemsProcessed(state.iterations() * characters);
}

void LibvtermPerByteSameText(benchmark::State& state) {
    FeedLibvterm(state, TheLargestPopup(), false, TheLargestPopup().shown.TextCharacters());
}

void LibvtermPerByteUtf8Blocks(benchmark::State& state) {
    FeedLibvterm(state, TheLargestBlockPopup(), true, TheLargestPopup().shown.TextCharacters());
}

// Art with long lines: the given number of lines of 200,000 characters, a colour code before
// every eight, shown whole. Per character shown.
void PreviewShowLongLines(benchmark::State& state) {
    constexpr int length = 200000;
    std::string text;
    for (int line = 0; line < state.range(0); ++line) {
        for (int at = 0; at < length; at += 8)
            text += "\x03" + std::to_string((line + at / 8) % 16) + ",1abcdefgh";
        text += "\r\n";
    }
    ShowOnce(state, text, PreviewRules::Classic, TextEncoding::Windows1252,
             state.range(0) * static_cast<long long>(length));
}

// Show of art of 1,000, 10,000 and 100,000 lines, every line shown; per character of the art.
void ShowArt(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    ShowOnce(state, MakeArt(lines).editorText, PreviewRules::Classic, TextEncoding::Windows1252,
             1LL * lines * ArtLineLength, DocumentKind::Art);
}

void LibvtermPerByteArt(benchmark::State& state) {
    FeedLibvterm(state, TheTenThousandLinesOfArt(), false, 10000LL * ArtLineLength);
}

long long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0)
            return std::stoll(line.substr(name.size()));
    }
    return 0;
}

// The bytes the heap holds for the program, resident or not.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// One Show of art already in the editor: the most resident memory the Show adds to the process,
// and what of it the program still holds afterwards, against the size of the art. Freed memory
// goes back to the system first and the peak is taken afresh for the Show alone; the live
// preview is off (scratch preferences), so that the Show is what prepares the lines.
void ShowMemory(benchmark::State& state, const std::string& art, long long characters) {
    BenchProgram bench;
    TForm1& form = bench.form;
    NameTheNicks(bench.program.State().identity);
    form.show();
    // The size of the file, whose lines end in LF.
    const auto fileBytes = static_cast<double>(
        art.size() - static_cast<std::size_t>(std::count(art.begin(), art.end(), '\r')));
    form.Document().SetText(art);
    form.Document().SetKind(DocumentKind::Art);
    QCoreApplication::processEvents();
    malloc_trim(0);
    const long long before = StatusKb("VmRSS");
    const double heapBefore = HeapBytes();
    // Writing 5 there starts the process's peak resident size afresh.
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        form.Button4->click();
        QCoreApplication::processEvents();
    }
    const double added = static_cast<double>(StatusKb("VmHWM") - before) * 1024.0;
    const double held = HeapBytes() - heapBefore;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char label[200];
    std::snprintf(label, sizeof label,
                  "Show adds %.1f MB at its peak (%.1f MB held after) to %.1f MB of art: %.2f "
                  "times; process peak %.1f MB",
                  added / 1e6, held / 1e6, fileBytes / 1e6, added / fileBytes,
                  static_cast<double>(usage.ru_maxrss) / 1024.0);
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations() * std::max(characters, 1LL));
}

// The 10,000 lines of art.
void ShowArtMemory(benchmark::State& state) {
    ShowMemory(state, TheTenThousandLinesOfArt().editorText, 10000LL * ArtLineLength);
}

// A million empty lines, each of which the preview shows as a row holding the nick alone.
void ShowEmptyLinesMemory(benchmark::State& state) {
    std::string art;
    for (int line = 0; line < 1000000; ++line)
        art += "\r\n";
    ShowMemory(state, art, 1000000);
}

void FillPlaceholderLine(benchmark::State& state) {
    std::string line;
    for (long long i = 0; i < state.range(0) * 1024 / 2; ++i)
        line += "$1";
    const Identity identity = SampleIdentity();
    const PreviewClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(FillPlaceholders(line, identity, clock));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(line.size()));
}

} // namespace

BENCHMARK(FillPlaceholderLine)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewShow)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewShowLongLines)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(LiveKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LiveAfterRowsRewritten)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByteSameText)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewShowUtf8Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByteUtf8Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewShowModern)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByteModernText)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowArt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByteArt)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowArtMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ShowEmptyLinesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
