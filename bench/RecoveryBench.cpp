// Recovery's cost: a key typed in a 300 MB document with the journal on against off, the journal's
// write on 1 MB against 300 MB (the write must not grow with the document), and the recovery of a
// 100 MB document against opening its file.
#include "app/PopupEditor.h"
#include "model/Document.h"
#include "platform/Fonts.h"
#include "recovery/Recoveries.h"
#include "recovery/RecoveryRecorder.h"
#include "tests/support/OffscreenApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

constexpr std::size_t MB = 1 << 20;
constexpr std::size_t LineLength = 4096;

// Art in lines of 4 KB, as a large piece is drawn.
std::string Art(std::size_t bytes) {
    static const std::string piece = "\x03"
                                     "4,1abcdef\x02gh\x1Fi";
    std::string line;
    while (line.size() < LineLength)
        line += piece;
    line.resize(LineLength);
    std::string text;
    text.reserve(bytes + bytes / LineLength * 2);
    while (text.size() < bytes) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}

// A document opened from its file with the journal on or off, the caret in the middle.
struct OpenedArt {
    OpenedArt(std::size_t bytes, bool recovery) {
        document.SetText(Art(bytes));
        document.MarkSaved();
        const int middle = document.LineCount() / 2;
        document.Edit().Select({middle, 100}, {middle, 100});
        if (recovery)
            recorder = std::make_unique<RecoveryRecorder>(document, folder.path(),
                                                          [] { return std::string("/art.txt"); });
    }
    bool applicationReady = (EnsureOffscreenApplication(), true);
    QTemporaryDir folder;
    Document document;
    std::unique_ptr<RecoveryRecorder> recorder;
};

// A typed character and Backspace in the shown editor, each painted, as EditorBench types them.
// The journal's writes run on its timer, between keys: here they run outside the figure.
void TypeKey(benchmark::State& state) {
    OpenedArt art(300 * MB, state.range(0) != 0);
    PopupEditor editor(art.document);
    editor.setFont(fonts::Fixedsys());
    editor.resize(537, 185);
    editor.show();
    QCoreApplication::processEvents();
    QImage image(editor.size(), QImage::Format_RGB32);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (QKeyEvent* key : {&typed, &backspace}) {
            QCoreApplication::sendEvent(&editor, key);
            editor.render(&image);
        }
        if (art.recorder && ++keys % 200 == 0) {
            state.PauseTiming();
            art.recorder->WriteNow();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

// One write of the journal after a burst of 20 keys, as its timer makes it.
void JournalWrite(benchmark::State& state) {
    OpenedArt art(static_cast<std::size_t>(state.range(0)) * MB, true);
    EditControl& edit = art.document.Edit();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i) {
            edit.Type("x");
            edit.DeleteBackward();
        }
        state.ResumeTiming();
        art.recorder->WriteNow();
    }
    state.SetItemsProcessed(state.iterations());
}

// The file of 100 MB and a journal of 1,000 edits spread over it, left by a program that is gone.
struct LeftBehind {
    LeftBehind() {
        std::ofstream(file.toStdString(), std::ios::binary) << Art(100 * MB);
        Document document;
        document.SetText(Art(100 * MB));
        document.MarkSaved();
        RecoveryRecorder recorder(document, folder.filePath(QStringLiteral("state")),
                                  [this] { return file.toStdString(); });
        for (int i = 0; i < 1000; ++i) {
            const int line = i * (document.LineCount() / 1000);
            document.Edit().Select({line, 7}, {line, 7});
            document.Edit().Type("edit");
        }
        recorder.WriteNow();
    }
    bool applicationReady = (EnsureOffscreenApplication(), true);
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("art.txt"));
};

// What Open does with a text file: its bytes read and made the document's text.
void OpenInto(Document& document, const QString& file) {
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    document.SetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    document.MarkSaved();
}

void OpenFile(benchmark::State& state) {
    static LeftBehind left;
    for (auto _ : state) {
        Document document;
        OpenInto(document, left.file);
        benchmark::DoNotOptimize(document.LineCount());
    }
    state.SetItemsProcessed(state.iterations());
}

// Open, then the journal read, applied to the opened text and put in place as one undo step.
void Recover(benchmark::State& state) {
    static LeftBehind left;
    for (auto _ : state) {
        std::vector<LeftJournal> journals = TakeLeftJournals(left.folder.filePath("state/"));
        Document document;
        OpenInto(document, left.file);
        std::string problem;
        const std::optional<Recovered> recovered =
            Rebuild(journal::Read(journals.front().file->ReadAll()), document.Text(), problem);
        if (!recovered)
            state.SkipWithError(problem.c_str());
        else
            PutRecovered(document, *recovered);
        benchmark::DoNotOptimize(document.LineCount());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Argument: 1 with the journal on.
BENCHMARK(TypeKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Argument: the document's size in MB.
BENCHMARK(JournalWrite)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenFile)->Unit(benchmark::kMillisecond);
BENCHMARK(Recover)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
