#pragma once

// The three bytes that format a popup; every other byte is text.
namespace codes {

constexpr char Bold = 2;
constexpr char Color = 3;
constexpr char Underline = 31;

constexpr bool IsCode(char c) {
    return c == Bold || c == Color || c == Underline;
}

} // namespace codes
