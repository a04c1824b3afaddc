// Show of the largest popup, from the click until the deferred repaint is done, against
// libvterm taking in the same coloured text one call per byte, both for the classic text and for
// a UTF-8 document of block characters; and filling in a line of nothing but placeholders, of
// 40, 400 and 4,000 KB, whose time must grow linearly with its length.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "bench/BenchInput.h"
#include "files/FilePrompt.h"
#include "platform/UserMessages.h"
#include "preview/LinePreparation.h"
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

// Art draws with blocks: every character of the text a full block, three bytes in UTF-8.
Popup MakeLargestPopup(bool blocks) {
    Popup p;
    p.shown = LargestPopup();
    for (auto& line : p.shown.lines) {
        std::string typed = "$1 $me ";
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
        line.front().text = "Bench Alpha " + line.front().text;
    }
    return p;
}

const Popup& TheLargestPopup() {
    static const Popup popup = MakeLargestPopup(false);
    return popup;
}

const Popup& TheLargestBlockPopup() {
    static const Popup popup = MakeLargestPopup(true);
    return popup;
}

void ShowPopup(benchmark::State& state, const Popup& popup, TextEncoding encoding) {
    EnsureOffscreenApplication();
    SilentMessages messages;
    FileDialogs dialogs(nullptr);
    Program program(messages, dialogs, "/nonexistent/Tintrow.set");
    TForm1& form = program.Form1();
    program.State().identity.TargetNick = "Bench";
    program.State().identity.Nick = "<Alpha> ";
    form.show();
    form.Document().SetText(popup.editorText);
    form.Document().SetEncoding(encoding);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Button4->click();
        QCoreApplication::processEvents();
    }
    // Both popups hold as many characters; the classic one counts them as its bytes.
    state.SetItemsProcessed(state.iterations() * TheLargestPopup().shown.TextCharacters());
}

void PreviewShow(benchmark::State& state) {
    ShowPopup(state, TheLargestPopup(), TextEncoding::Windows1252);
}

void PreviewShowUtf8Blocks(benchmark::State& state) {
    ShowPopup(state, TheLargestBlockPopup(), TextEncoding::Utf8);
}

void FeedLibvterm(benchmark::State& state, const Popup& popup, bool utf8) {
    const std::string bytes = AsTerminalBytes(popup.shown);
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, utf8 ? 1 : 0);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    for (auto _ : state) {
        for (const char c : bytes)
            vterm_input_write(vt, &c, 1);
    }
    vterm_free(vt);
    state.SetItemsProcessed(state.iterations() * TheLargestPopup().shown.TextCharacters());
}

void LibvtermPerByteSameText(benchmark::State& state) {
    FeedLibvterm(state, TheLargestPopup(), false);
}

void LibvtermPerByteUtf8Blocks(benchmark::State& state) {
    FeedLibvterm(state, TheLargestBlockPopup(), true);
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
BENCHMARK(LibvtermPerByteSameText)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewShowUtf8Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByteUtf8Blocks)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
