#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

enum TConsoleOption : std::uint8_t {
    coAutoTracking = 0,
    coCheckEOF = 1,
    coCheckBreak = 2,
    coFulltimeCursor = 3,
    coLazyWrite = 4,
    coStdInput = 5,
    coStdOutput = 6,
    coFixedPitchOnly = 7,
};

// A set of options, bit n for option n, as it is stored.
class TConsoleOptions {
public:
    constexpr TConsoleOptions() = default;
    constexpr explicit TConsoleOptions(std::uint8_t bits)
        : bits_(bits) {}
    constexpr TConsoleOptions(std::initializer_list<TConsoleOption> options) {
        for (const TConsoleOption o : options)
            bits_ = static_cast<std::uint8_t>(bits_ | 1u << o);
    }

    constexpr bool Has(TConsoleOption o) const { return (bits_ >> o & 1u) != 0; }
    constexpr TConsoleOptions With(TConsoleOption o) const {
        return TConsoleOptions(static_cast<std::uint8_t>(bits_ | 1u << o));
    }
    constexpr TConsoleOptions Without(TConsoleOption o) const {
        return TConsoleOptions(static_cast<std::uint8_t>(bits_ & ~(1u << o)));
    }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool operator==(const TConsoleOptions&) const = default;

private:
    std::uint8_t bits_ = 0;
};

// A new console's options, stored as 149.
inline constexpr TConsoleOptions DefaultConsoleOptions{coAutoTracking, coCheckBreak, coLazyWrite,
                                                       coFixedPitchOnly};
// The main window's console, stored as 85: it takes standard output for the preview.
inline constexpr TConsoleOptions PreviewConsoleOptions{coAutoTracking, coCheckBreak, coLazyWrite,
                                                       coStdOutput};

enum class TConsoleLineBreak : std::uint8_t { CRLF = 0, CR = 1, LF = 2 };

// The bar a scroll command moves along.
enum ScrollBarKind : int { sbHorizontal = 0, sbVertical = 1 };

// What a scroll command does, numbered as the scroll bars report it; other numbers do nothing.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};

// The console's fixed messages; the size and font messages go on with the values they name.
namespace consolemsg {
inline constexpr char StdInputOpen[] = "TConsole.SetOptions: Standard Input is already open";
inline constexpr char StdOutputOpen[] = "TConsole.SetOptions: Standard Output is already open";
inline constexpr char ReadActive[] = "Read already active";
inline constexpr char QuitDuringRead[] = "WM_Quit received during ReadKey";
inline constexpr char SetCols[] = "TConsole.SetCols";
inline constexpr char SetRows[] = "TConsole.SetRows";
inline constexpr char FontRefusedPrefix[] = "TConsole: ";
inline constexpr char FontRefusedSuffix[] = " is not fixed-pitch";
} // namespace consolemsg

// A typeface refused because it is not fixed-pitch.
class EInvalidFont : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read started while another waits.
class EInvalidOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A grid size that holds no cell, or more cells than an index reaches.
class EInvalidGridSize : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
