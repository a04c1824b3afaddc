#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// A console row without the blanks that fill it to the right.
inline std::string Trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// The lines of a text whose lines are separated by CR LF; a text without one is a single line.
inline std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t br = text.find("\r\n", from);
        lines.emplace_back(text.substr(from, br == std::string_view::npos ? br : br - from));
        if (br == std::string_view::npos)
            return lines;
        from = br + 2;
    }
}

// The bytes of a file; empty when there is none.
inline std::string FileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
