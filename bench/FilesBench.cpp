// The encoder and the reader on 1, 10 and 100 MB, and the reader against reading the same file
// plainly: time must grow linearly with the input, also for a file of URLs that holds no "/say".
#include "files/PopupEncoder.h"
#include "files/PopupFormats.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr std::size_t MB = 1 << 20;

// Large blocks come from the heap and stay with the process, as smaller ones already do: without
// this a block above the allocator's mapping threshold is fresh memory at every run, and the
// 100 MB figures would measure the machine's first touch of memory instead of the work done.
const bool KeepFreedMemory = [] {
    return mallopt(M_MMAP_MAX, 0) == 1 && mallopt(M_TRIM_THRESHOLD, -1) == 1;
}();

std::string EncoderInput(std::size_t size) {
    static const std::string pattern = "Hi\xA0$me,\xA0it\xA0is\xA0$time\xA0now\xA0%c1\xA0x\xA0";
    std::string line;
    line.reserve(size);
    while (line.size() < size)
        line += pattern;
    line.resize(size);
    return line;
}

// A file of the given size in the temporary folder, of one line repeated.
std::string FileOfLines(const std::string& line, std::size_t megabytes) {
    const std::string path = "/tmp/tintrow-bench-" + std::to_string(::getpid()) + "-" +
                             std::to_string(megabytes) + ".mcp";
    std::string bytes;
    while (bytes.size() < megabytes * MB)
        bytes += line;
    WriteFileAtomically(path, bytes);
    return path;
}

std::string McpFile(std::size_t megabytes) {
    return FileOfLines("/say " + std::string(90, 'x') + "\xA0$1 y\r\n", megabytes);
}

void Encode(benchmark::State& state) {
    const std::string line = EncoderInput(static_cast<std::size_t>(state.range(0)) * MB);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePopupLine(line));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(line.size()));
}

void ReadPopup(benchmark::State& state) {
    const std::string path = McpFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        PopupArrays arrays;
        benchmark::DoNotOptimize(ReadPopupFile(path, arrays));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<long long>(MB));
    std::remove(path.c_str());
}

// One piece as long as the file: no chunk holds a "/say".
void ReadUrls(benchmark::State& state) {
    const std::string path = FileOfLines("https://example.org/archive/2024/page.html\r\n",
                                         static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        PopupArrays arrays;
        benchmark::DoNotOptimize(ReadPopupFile(path, arrays));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<long long>(MB));
    std::remove(path.c_str());
}

void ReadPlain(benchmark::State& state) {
    const std::string path = McpFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWholeFile(path));
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<long long>(MB));
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(Encode)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPopup)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadUrls)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPlain)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
