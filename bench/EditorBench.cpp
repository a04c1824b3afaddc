// The editor with one 10 MB line against the same bytes in lines of 4 KB, in Windows-1252 and as
// UTF-8 art of blocks: a paint of its view and Show must cost only what is in view, whatever the
// length of a line.
#include "app/PopupEditor.h"
#include "bench/BenchInput.h"
#include "bench/BenchProgram.h"
#include "model/Document.h"
#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr std::size_t TextBytes = 10u << 20;
constexpr std::size_t ShortLine = 4096;

// Art as it is drawn: a colour code before every few characters, in UTF-8 blocks and shades.
// With a line length, the text is cut into lines of that many bytes, between characters.
std::string Art(std::size_t lineLength, TextEncoding encoding = TextEncoding::Windows1252) {
    static const std::string classic = "\x03"
                                       "4,1abcdef\x02gh\x1Fi";
    static const std::string blocks = "\x03"
                                      "4,1\xE2\x96\x80\xE2\x96\x84\xE2\x96\x88"
                                      "ab\x02\xE2\x96\x91\x1F"
                                      "\xC3\xA0";
    const std::string& piece = encoding == TextEncoding::Utf8 ? blocks : classic;
    std::string text;
    text.reserve(TextBytes + TextBytes / ShortLine * 2 + piece.size());
    std::size_t inLine = 0;
    for (std::size_t n = 0; n < TextBytes; ++n) {
        const char next = piece[n % piece.size()];
        const bool startsCharacter = (static_cast<unsigned char>(next) & 0xC0) != 0x80;
        if (lineLength != 0 && inLine >= lineLength && startsCharacter) {
            text += "\r\n";
            inLine = 0;
        }
        text.push_back(next);
        ++inLine;
    }
    return text;
}

TextEncoding EncodingOf(const benchmark::State& state) {
    return state.range(1) != 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// The caret in the middle of the text, where a user editing the art would be.
void CaretToTheMiddle(PopupDocument& document, std::size_t lineLength) {
    const int half = static_cast<int>(TextBytes / 2);
    document.SetCaret(lineLength == 0 ? half : half + half / static_cast<int>(lineLength) * 2);
}

// Google Benchmark's table needs every counter in every run: each run reports the peak resident
// size of the process so far, which is the figure that matters after the load benchmark.
void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations());
}

// The art in a shown editor of the main window's size, the caret in the middle.
struct ShownArt {
    explicit ShownArt(std::size_t lineLength, TextEncoding encoding) {
        editor.setFont(fonts::Fixedsys());
        editor.resize(537, 185);
        editor.show();
        document.SetEncoding(encoding);
        document.SetText(Art(lineLength, encoding));
        CaretToTheMiddle(document, lineLength);
        QCoreApplication::processEvents();
        image = QImage(editor.size(), QImage::Format_RGB32);
    }

    // The application comes before the first widget.
    bool applicationReady = (EnsureOffscreenApplication(), true);
    Document document;
    PopupEditor editor{document};
    QImage image;
};

void EditorPaint(benchmark::State& state) {
    ShownArt art(static_cast<std::size_t>(state.range(0)), EncodingOf(state));
    for (auto _ : state)
        art.editor.render(&art.image);
    ReportPeakMemory(state);
}

// Keys in the middle of the text, each followed by the paint that shows it: a typed character,
// Left, and Backspace, which takes the character back.
void EditorTyping(benchmark::State& state) {
    ShownArt art(static_cast<std::size_t>(state.range(0)), EncodingOf(state));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        for (QKeyEvent* key : {&typed, &left, &backspace}) {
            QCoreApplication::sendEvent(&art.editor, key);
            art.editor.render(&art.image);
        }
    }
    ReportPeakMemory(state);
}

void Show(benchmark::State& state) {
    const auto lineLength = static_cast<std::size_t>(state.range(0));
    BenchProgram bench;
    TForm1& form = bench.form;
    form.show();
    form.Document().SetText(Art(lineLength));
    CaretToTheMiddle(form.Document(), lineLength);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Button4->click();
        QCoreApplication::processEvents();
    }
    ReportPeakMemory(state);
}

// Loading a 10 MB one-line file into the editor and painting it once; run it on its own for
// the peak resident size that loading takes.
void EditorLoadOneLine(benchmark::State& state) {
    EnsureOffscreenApplication();
    const std::string text = Art(0);
    for (auto _ : state) {
        Document document;
        PopupEditor editor(document);
        editor.setFont(fonts::Fixedsys());
        editor.resize(537, 185);
        editor.show();
        document.SetText(text);
        QCoreApplication::processEvents();
    }
    ReportPeakMemory(state);
}

} // namespace

// Arguments: the line length (0 for one line), then 1 for UTF-8.
BENCHMARK(EditorPaint)
    ->Args({0, 0})
    ->Args({ShortLine, 0})
    ->Args({0, 1})
    ->Args({ShortLine, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EditorTyping)
    ->Args({0, 0})
    ->Args({ShortLine, 0})
    ->Args({0, 1})
    ->Args({ShortLine, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Show)->Arg(0)->Arg(ShortLine)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorLoadOneLine)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
