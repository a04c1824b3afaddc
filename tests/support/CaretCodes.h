#pragma once

#include <string>
#include <string_view>

// Formatting codes written as clients print them, so that a digit after a code cannot join a hex
// escape: ^B bold, ^C colour, ^D hex colour, ^O reset, ^Q monospace, ^V reverse, ^] italic,
// ^^ strike-through, ^_ underline.
inline std::string CaretCodes(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'B':
            bytes += '\x02';
            break;
        case 'C':
            bytes += '\x03';
            break;
        case 'D':
            bytes += '\x04';
            break;
        case 'O':
            bytes += '\x0F';
            break;
        case 'Q':
            bytes += '\x11';
            break;
        case 'V':
            bytes += '\x16';
            break;
        case ']':
            bytes += '\x1D';
            break;
        case '^':
            bytes += '\x1E';
            break;
        case '_':
            bytes += '\x1F';
            break;
        default:
            bytes += '^';
            bytes += text[i];
            break;
        }
    }
    return bytes;
}
