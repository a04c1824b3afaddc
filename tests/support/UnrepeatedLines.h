#pragma once

#include <cstdint>
#include <string>

// Lines of x and y at random, each ending in CR LF: rows that no other row repeats, so a grid
// that keeps equal rows once has to store every one of them.
inline std::string UnrepeatedLines(int lines, int length) {
    std::string text;
    std::uint32_t random = 1;
    for (int i = 0; i < lines; ++i) {
        for (int c = 0; c < length; ++c) {
            random = random * 1664525u + 1013904223u;
            text += (random >> 31) != 0 ? 'x' : 'y';
        }
        text += "\r\n";
    }
    return text;
}
