// The command line's batch: a folder of 1,000 popups of 50 lines, converted to a web page and to
// "/play -cp" lines, per byte of input, against cat of the same files in the same run, and
// against copying them the way the batch writes its outputs. Every run is wall-clock time,
// since cat works in a process of its own.
#include "cli/Converter.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "tests/support/OffscreenApplication.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace {

constexpr int PopupCount = 1000;
constexpr int LinesPerPopup = 50;

// Art of 80 characters a line with a colour change every 8, a bold pair and a placeholder.
std::string ArtPopup(int seed) {
    std::string text;
    for (int line = 0; line < LinesPerPopup; ++line) {
        for (int piece = 0; piece < 10; ++piece) {
            text += '\x03';
            text += std::to_string((seed + line + piece) % 16) + "," +
                    std::to_string((seed * 7 + piece) % 16);
            text += piece == 3 ? "\x02#$1#\x02" : "#=%#=%#=";
        }
        text += "\r\n";
    }
    return text;
}

struct Folder {
    QTemporaryDir dir;
    std::vector<std::string> inputs;
    long long bytes = 0;

    Folder() {
        QDir(dir.path()).mkdir(QStringLiteral("in"));
        for (int i = 0; i < PopupCount; ++i) {
            const std::string path =
                dir.filePath(QStringLiteral("in/popup%1.col").arg(i, 4, 10, QLatin1Char('0')))
                    .toStdString();
            const std::string popup = ArtPopup(i);
            std::ofstream(path, std::ios::binary) << popup;
            inputs.push_back(path);
            bytes += static_cast<long long>(popup.size());
        }
    }
};

Folder& Popups() {
    static Folder folder;
    return folder;
}

ConvertOptions BatchTo(const std::string& extension) {
    ConvertOptions options;
    options.inputs = Popups().inputs;
    options.output = Popups().dir.filePath(QStringLiteral("out")).toStdString();
    options.toExtension = extension;
    options.force = true;
    return options;
}

void Convert(const ConvertOptions& options) {
    std::FILE* nothing = std::fopen("/dev/null", "w");
    if (RunConvert(options, nothing, stderr, false) != ExitConverted)
        std::abort();
    std::fclose(nothing);
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void CatFolder(benchmark::State& state) {
    const std::string command =
        "cat " + Popups().dir.filePath(QStringLiteral("in")).toStdString() + "/*.col >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * Popups().bytes);
}

// What durability costs alone: each file read and written as an output is, complete in a
// temporary file beside its name, the disk flushed once for all of them, then each renamed.
void DurableCopyFolder(benchmark::State& state) {
    const std::string folder = Popups().dir.filePath(QStringLiteral("copy")).toStdString() + "/";
    QDir().mkpath(QString::fromStdString(folder));
    for (auto _ : state) {
        AtomicBatch batch;
        for (const std::string& input : Popups().inputs)
            batch.Add(folder + input.substr(input.rfind('/') + 1), ReadWholeFile(input));
        if (!batch.Commit().empty())
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * Popups().bytes);
}

void ConvertFolder(benchmark::State& state, const std::string& extension) {
    EnsureOffscreenApplication();
    const ConvertOptions options = BatchTo(extension);
    for (auto _ : state)
        Convert(options);
    state.SetItemsProcessed(state.iterations() * Popups().bytes);
}

void ConvertFolderToHtml(benchmark::State& state) {
    ConvertFolder(state, ".html");
}
void ConvertFolderToMcp(benchmark::State& state) {
    ConvertFolder(state, ".mcp");
}

// The peak resident size after the first tenth of the batch and after all of it, in the same
// process: memory that grew with the number of files would show as a difference.
void ConvertMemory(benchmark::State& state) {
    EnsureOffscreenApplication();
    ConvertOptions first = BatchTo(".html");
    first.inputs.resize(PopupCount / 10);
    long afterTenth = 0, afterAll = 0;
    for (auto _ : state) {
        Convert(first);
        afterTenth = PeakRssKb();
        Convert(BatchTo(".html"));
        afterAll = PeakRssKb();
    }
    state.counters["PeakRssAfterTenthKB"] = static_cast<double>(afterTenth);
    state.counters["PeakRssAfterAllKB"] = static_cast<double>(afterAll);
}

} // namespace

// First, so that its peak memory is the batch's own.
BENCHMARK(ConvertMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CatFolder)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DurableCopyFolder)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertFolderToHtml)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertFolderToMcp)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
