#pragma once

// The popup file reader's rule taken byte by byte over the whole file, kept as plain as it can
// be so that the chunked reader can be checked against it.

#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// A "/say" at `at` is a command where a writer or someone writing by hand puts one: at the start
// of the file or of a line, or after a "|" and at least one space; and it is a word of its own.
inline bool CommandAt(std::string_view bytes, std::size_t at) {
    if (bytes.substr(at, 4) != "/say")
        return false;
    const std::size_t after = at + 4;
    if (after < bytes.size() && bytes[after] != ' ' && !IsLineBreak(bytes[after]))
        return false;
    if (at == 0 || IsLineBreak(bytes[at - 1]))
        return true;
    std::size_t before = at;
    while (before > 0 && bytes[before - 1] == ' ')
        --before;
    return before < at && before > 0 && bytes[before - 1] == '|';
}

// Every piece in order, however many there are.
inline std::vector<std::string> ReadPieces(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> pieces;
    std::string piece;
    bool commandSeen = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (CommandAt(bytes, at)) {
            // Text before the first command is a piece only when there is some.
            if (commandSeen || !piece.empty())
                pieces.push_back(piece);
            piece.clear();
            commandSeen = true;
            at += 3;
            if (at + 1 < bytes.size() && bytes[at + 1] == ' ')
                ++at;
        } else if (!IsLineBreak(bytes[at])) {
            piece += bytes[at];
        }
    }
    pieces.push_back(piece);
    return pieces;
}

} // namespace reference
