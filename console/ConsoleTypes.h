#pragma once

#include <cstdint>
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

enum class TConsoleLineBreak : std::uint8_t { CRLF = 0, CR = 1, LF = 2 };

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
