// Arbitrary bytes through the console's screen, of random size, line-break mode and encoding,
// with colour changes and resizes between writes; after every step the grid and attribute
// invariants must hold, and every change the screen reports lies inside its grid. No window is
// needed.
#include "console/ColorScreen.h"
#include "fuzz/ConsoleInvariants.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A size below 1 must be refused and leave the screen as it was; any other is taken.
void Check(bool condition) {
    if (!condition)
        std::abort();
}

// A host that checks every report against the grid as it is when the report comes.
struct CheckingHost final : ScreenHost {
    const Screen* screen = nullptr;
    void CellsChanged(int row, int fromCol, int toCol) override {
        Check(row >= 0 && row < screen->Rows());
        Check(fromCol >= 0 && fromCol < toCol && toCol <= screen->Cols());
    }
    void RowsScrolled(int rows) override { Check(rows == 1); }
    void Bell() override {}
};

void SetSize(ColorScreen& screen, bool cols, int value) {
    const auto size = [&] { return cols ? screen.Cols() : screen.Rows(); };
    const int before = size();
    try {
        if (cols)
            screen.SetCols(value);
        else
            screen.SetRows(value);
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
    TFixedFont pen;
    CheckingHost host;
    ColorScreen screen(pen, &host);
    host.screen = &screen;
    screen.SetCols(1 + data[0] % 120);
    screen.SetRows(1 + data[1] % 60);
    screen.SetLineBreak(static_cast<TConsoleLineBreak>(data[2] % 3));
    screen.SetEncoding(data[2] / 3 % 2 == 1 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    screen.Clear();
    CheckConsoleInvariants(screen);

    // Byte 0xFF starts a colour change from the next byte, byte 0xFE a resize to the signed
    // columns and rows of the next two; every other run is one Write.
    std::size_t i = 3;
    while (i < size) {
        if (data[i] == 0xFE && i + 2 < size) {
            SetSize(screen, true, static_cast<std::int8_t>(data[i + 1]));
            SetSize(screen, false, static_cast<std::int8_t>(data[i + 2]));
            CheckConsoleInvariants(screen);
            i += 3;
            continue;
        }
        if (data[i] == 0xFF && i + 1 < size) {
            const std::uint8_t c = data[i + 1];
            pen.SetColor(MakeColor(c & 0xF0, c << 4 & 0xF0, 0));
            pen.SetBkColor(MakeColor(0, c & 0x0F, c & 0xF0));
            pen.SetStyle((c & 1) != 0, (c & 2) != 0);
            i += 2;
            continue;
        }
        std::size_t end = i + 1;
        while (end < size && end - i < 97 && data[end] < 0xFE)
            ++end;
        screen.WriteText(reinterpret_cast<const char*>(data + i),
                         static_cast<std::uint32_t>(end - i));
        CheckConsoleInvariants(screen);
        i = end;
    }
    return 0;
}
