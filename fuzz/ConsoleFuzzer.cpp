// Arbitrary bytes through Write on consoles of random size and line-break mode, with colour
// changes and resizes between writes; after every step the grid and attribute invariants must
// hold.
#include "console/ColorConsole.h"
#include "fuzz/ConsoleInvariants.h"
#include "tests/support/OffscreenApplication.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A size below 1 must be refused and leave the console as it was; any other is taken.
void SetSize(TColorConsole& console, bool cols, int value) {
    const auto size = [&] { return cols ? console.Cols() : console.Rows(); };
    const int before = size();
    try {
        if (cols)
            console.SetCols(value);
        else
            console.SetRows(value);
        if (value < 1 || size() != value)
            std::abort();
    } catch (const EInvalidGridSize&) {
        if (value >= 1 || size() != before)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    EnsureOffscreenApplication();
    TColorConsole console;
    console.SetCols(1 + data[0] % 120);
    console.SetRows(1 + data[1] % 60);
    console.SetLineBreak(static_cast<TConsoleLineBreak>(data[2] % 3));
    console.Reset();
    CheckConsoleInvariants(console);

    // Byte 0xFF starts a colour change from the next byte, byte 0xFE a resize to the signed
    // columns and rows of the next two; every other run is one Write.
    std::size_t i = 3;
    while (i < size) {
        if (data[i] == 0xFE && i + 2 < size) {
            SetSize(console, true, static_cast<std::int8_t>(data[i + 1]));
            SetSize(console, false, static_cast<std::int8_t>(data[i + 2]));
            CheckConsoleInvariants(console);
            i += 3;
            continue;
        }
        if (data[i] == 0xFF && i + 1 < size) {
            const std::uint8_t c = data[i + 1];
            console.Font().SetColor(MakeColor(c & 0xF0, c << 4 & 0xF0, 0));
            console.Font().SetBkColor(MakeColor(0, c & 0x0F, c & 0xF0));
            console.Font().SetStyle((c & 1) != 0, (c & 2) != 0);
            i += 2;
            continue;
        }
        std::size_t end = i + 1;
        while (end < size && end - i < 97 && data[end] < 0xFE)
            ++end;
        console.Write(reinterpret_cast<const char*>(data + i), static_cast<std::uint32_t>(end - i));
        CheckConsoleInvariants(console);
        i = end;
    }
    return 0;
}
