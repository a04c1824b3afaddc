#pragma once

#include "model/PopupArrays.h"

#include <initializer_list>
#include <string>
#include <vector>

// Working lines that hold these, the rest of the popup's 101 empty.
inline PopupLineArray Lines(std::initializer_list<std::string> text) {
    PopupLineArray lines;
    std::size_t i = 0;
    for (const std::string& line : text)
        lines.Set(i++, line);
    return lines;
}

// The working lines as strings, which a failed comparison prints one by one.
inline std::vector<std::string> LinesOf(const PopupLineArray& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.emplace_back(lines[i]);
    return out;
}
