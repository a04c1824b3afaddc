#pragma once

#include "model/ControlCodes.h"

// The bytes that today's clients read as formatting, beyond bold, colour and underline.
namespace moderncodes {

constexpr char HexColor = 4;
constexpr char Reset = 15;
constexpr char Monospace = 17;
constexpr char Reverse = 22;
constexpr char Italic = 29;
constexpr char StrikeThrough = 30;

// Every byte the Modern rules consume: none of them is ever shown as text.
constexpr bool IsCode(char c) {
    return codes::IsCode(c) || c == HexColor || c == Reset || c == Monospace || c == Reverse ||
           c == Italic || c == StrikeThrough;
}

constexpr bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace moderncodes
