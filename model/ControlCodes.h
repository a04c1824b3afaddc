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

// The digits of a colour code's indices: bytes 48 to 57 and no others.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
