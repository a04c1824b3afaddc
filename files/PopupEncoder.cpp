#include "files/PopupEncoder.h"

#include "model/PlaceholderTokens.h"

namespace {

constexpr char NoBreakSpace = '\xA0';

// The length of the token that starts at this position, or 0.
std::size_t TokenAt(std::string_view line, std::size_t at) {
    for (const std::string_view token : placeholders::ExportTokens) {
        if (line.compare(at, token.size(), token) == 0)
            return token.size();
    }
    return 0;
}

} // namespace

std::string EncodePopupLine(std::string_view line) {
    std::string encoded(line);
    const std::size_t size = line.size();
    for (std::size_t at = 0; at < size; ++at) {
        // Every token starts with '$' or '%': most bytes need no more than this test.
        const char c = line[at];
        if (c != '$' && c != '%')
            continue;
        const std::size_t length = TokenAt(line, at);
        if (length == 0)
            continue;
        if (at > 0 && line[at - 1] == NoBreakSpace)
            encoded[at - 1] = ' ';
        if (at + length < line.size() && line[at + length] == NoBreakSpace)
            encoded[at + length] = ' ';
    }
    return encoded;
}
