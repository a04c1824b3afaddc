// Show of the largest popup, from the click until the deferred repaint is done, against
// libvterm taking in the same coloured text one call per byte; one keystroke under the live
// preview, against that Show; and filling in a line of nothing but placeholders, of 40, 400 and
// 4,000 KB, whose time must grow linearly with its length.
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "app/Program.h"
#include "bench/BenchInput.h"
#include "files/FilePrompt.h"
#include "platform/UserMessages.h"
#include "preview/LinePreparation.h"
#include "preview/LivePreview.h"
#include "tests/support/SampleIdentity.h"

#include <QCoreApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <vterm.h>

namespace {

class SilentMessages final : public UserMessages {
public:
    void ShowError(const QString&) override {}
    void ShowNotice(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
};

// The popup as typed: each eight-character piece after its colour code, and placeholders at the
// start of every line; the text the console receives is what libvterm is fed.
struct Popup {
    std::string editorText;
    ColouredText shown;
};

const Popup& TheLargestPopup() {
    static const Popup popup = [] {
        Popup p;
        p.shown = LargestPopup();
        for (auto& line : p.shown.lines) {
            std::string typed = "$1 $me ";
            for (const auto& piece : line) {
                typed += "\x03" + std::to_string(ColorToMircIndex(piece.fore)) + "," +
                         std::to_string(ColorToMircIndex(piece.back)) + piece.text;
            }
            p.editorText += typed + "\r\n";
            line.front().text = "Bench Alpha " + line.front().text;
        }
        return p;
    }();
    return popup;
}

void PreviewShow(benchmark::State& state) {
    EnsureOffscreenApplication();
    SilentMessages messages;
    FileDialogs dialogs(nullptr);
    Program program(messages, dialogs, "/nonexistent/Tintrow.set");
    TForm1& form = program.Form1();
    program.State().identity.TargetNick = "Bench";
    program.State().identity.Nick = "<Alpha> ";
    form.show();
    form.Document().SetText(TheLargestPopup().editorText);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Button4->click();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * TheLargestPopup().shown.TextCharacters());
}

// One key typed into the middle of line 50 and taken out again (0), or a line break put there and
// taken out again (1, which moves the rows of the 50 lines after it), each followed by the live
// preview's render until the deferred repaint is done. Per character of the popup, as Show.
void LiveKeystroke(benchmark::State& state) {
    EnsureOffscreenApplication();
    SilentMessages messages;
    FileDialogs dialogs(nullptr);
    Program program(messages, dialogs, "/nonexistent/Tintrow.set");
    TForm1& form = program.Form1();
    AppState& app = program.State();
    app.identity.TargetNick = "Bench";
    app.identity.Nick = "<Alpha> ";
    form.show();
    form.Document().SetText(TheLargestPopup().editorText);
    form.Button4->click();
    QCoreApplication::processEvents();
    PopupPreview preview(*form.ColorConsole1, textfile::Output());
    LivePreview live(*form.ColorConsole1, preview);
    live.Update(form.Document(), app.identity, app.arrays.PopupLines, form.clock);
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
        live.Update(form.Document(), app.identity, app.arrays.PopupLines, form.clock);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * TheLargestPopup().shown.TextCharacters());
}

void LibvtermPerByteSameText(benchmark::State& state) {
    const std::string bytes = AsTerminalBytes(TheLargestPopup().shown);
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, 0);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    for (auto _ : state) {
        for (const char c : bytes)
            vterm_input_write(vt, &c, 1);
    }
    vterm_free(vt);
    state.SetItemsProcessed(state.iterations() * TheLargestPopup().shown.TextCharacters());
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
BENCHMARK(LiveKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByteSameText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
