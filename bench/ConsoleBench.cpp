// The console taking in and painting the largest popup, against libvterm taking the same text.
#include "bench/BenchInput.h"
#include "console/ColorConsole.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <vterm.h>

namespace {

// Times three things over one shared popup, built on first use and kept for the whole run: writing
// it to the console by character or by line, repainting a console already filled, and feeding it
// to libvterm as bytes. Each benchmark prepares its console or terminal before the timed loop and
// reuses it in every iteration. The write and feed runs count the popup's characters as items, so
// their rates compare directly; the repaint runs count visible cells.
const ColouredText& Popup() {
    static const ColouredText popup = LargestPopup();
    return popup;
}

// The program's console: 80 x 50 cells in its place on the main window, shown, lazy writing.
std::unique_ptr<TColorConsole> MakeConsole() {
    // Qt needs its application object before the first widget is constructed.
    EnsureOffscreenApplication();
    auto console = std::make_unique<TColorConsole>();
    console->SetOptions({coAutoTracking, coCheckBreak, coLazyWrite});
    console->SetRows(50);
    console->Font().SetName(QStringLiteral("Courier"));
    console->Font().SetHeight(13);
    console->resize(537, 185);
    console->show();
    console->Reset();
    // Delivers the events that showing and resizing queued, so they don't fall into the first
    // timed iteration.
    QCoreApplication::processEvents();
    return console;
}

void Colour(TColorConsole& console, const ColouredText::Piece& piece) {
    console.Font().SetBkColor(piece.back);
    console.Font().SetColor(piece.fore);
}

void ConsoleWritePerCharacter(benchmark::State& state) {
    const auto console = MakeConsole();
    for (auto _ : state) {
        for (const auto& line : Popup().lines) {
            for (const auto& piece : line) {
                Colour(*console, piece);
                for (const char c : piece.text)
                    console->Write(&c, 1);
            }
            console->Write("\r\n", 2);
        }
        // Inside the timed loop, so that a repaint the writes left queued is part of their cost.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * Popup().TextCharacters());
}

// A line cannot change colour inside one write, so each line goes in its first piece's colours.
void ConsoleWritePerLine(benchmark::State& state) {
    const auto console = MakeConsole();
    // Joined ahead of the timed loop, which then measures the console and not string building.
    // Entry i matches line i of the popup, and the loop below relies on that for the colours.
    std::vector<std::string> lines;
    for (const auto& line : Popup().lines) {
        std::string text;
        for (const auto& piece : line)
            text += piece.text;
        lines.push_back(text + "\r\n");
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Every line of the popup must hold at least one piece, since front() on an empty line
            // is undefined.
            Colour(*console, Popup().lines[i].front());
            console->Write(lines[i].data(), static_cast<std::uint32_t>(lines[i].size()));
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * Popup().TextCharacters());
}

void ConsoleRepaint(benchmark::State& state, bool coloured) {
    const auto console = MakeConsole();
    const std::string eight(8, 'x');
    // 4,000 cells in steps of 8 make 500 writes, ten to a row of 80, with no line ends. The piece
    // index runs from 0 to 499, so the first line needs at least 500 pieces when coloured.
    for (int cell = 0; cell < 80 * 50; cell += 8) {
        if (coloured)
            Colour(*console, Popup().lines[0][static_cast<std::size_t>(cell / 8 % 512)]);
        console->WriteString(eight);
    }
    // Clears the events left by the filling, so the loop times only the explicit renders.
    QCoreApplication::processEvents();
    QImage target(console->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        console->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetItemsProcessed(state.iterations() * console->VisibleCols() * console->VisibleRows());
}

void ConsoleRepaintColoured(benchmark::State& state) {
    ConsoleRepaint(state, true);
}
void ConsoleRepaintOneColour(benchmark::State& state) {
    ConsoleRepaint(state, false);
}

// Nothing is painted here: the time is libvterm's parsing and its updating of cells. The chunk
// must be above zero, or the inner loop would never advance.
void LibvtermFeed(benchmark::State& state, std::size_t chunk) {
    const std::string bytes = AsTerminalBytes(Popup());
    VTerm* vt = vterm_new(50, 80);
    // With UTF-8 off, libvterm takes bytes singly and doesn't join them into multibyte characters.
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    for (auto _ : state) {
        // The last chunk is cut to what remains: 10,000 bytes in chunks of 4,096 go as 4,096,
        // 4,096 and 1,808. A sequence split between two chunks still works, as the parser keeps
        // its state from call to call.
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            vterm_input_write(vt, bytes.data() + at, std::min(chunk, bytes.size() - at));
    }
    // Frees the screen too, which belongs to the terminal.
    vterm_free(vt);
    state.SetItemsProcessed(state.iterations() * Popup().TextCharacters());
}

void LibvtermPerByte(benchmark::State& state) {
    LibvtermFeed(state, 1);
}
void LibvtermChunks4K(benchmark::State& state) {
    LibvtermFeed(state, 4096);
}

} // namespace

BENCHMARK(ConsoleWritePerCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleWritePerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermPerByte)->Unit(benchmark::kMillisecond);
BENCHMARK(LibvtermChunks4K)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleRepaintColoured)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConsoleRepaintOneColour)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
