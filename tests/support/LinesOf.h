#pragma once

#include "model/PopupArrays.h"

#include <string>
#include <vector>

// The working lines as strings, which a failed comparison prints one by one.
inline std::vector<std::string> LinesOf(const PopupLineArray& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.emplace_back(lines[i]);
    return out;
}
