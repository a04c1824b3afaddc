#include "files/PopupEncoder.h"

#include "model/PlaceholderTokens.h"

#include <algorithm>
#include <vector>

namespace {

// The length of the token that starts at this position, or 0. Art is full of '%' and '$' that
// start no token: a token is only compared whole once its first two bytes match.
std::size_t TokenAt(std::string_view line, std::size_t at) {
    if (at + 1 >= line.size())
        return 0;
    const std::string_view rest = line.substr(at);
    for (const std::string_view token : placeholders::ExportTokens) {
        if (token[0] == rest[0] && token[1] == rest[1] && rest.starts_with(token))
            return token.size();
    }
    return 0;
}

} // namespace

std::string EncodePopupLine(std::string_view line, std::string_view noBreakSpace) {
    const std::size_t width = noBreakSpace.size();
    // Where the no-break spaces that become spaces start, in the order they are found.
    std::vector<std::size_t> freed;
    const std::size_t size = line.size();
    for (std::size_t at = 0; at < size; ++at) {
        // Every token starts with '$' or '%': most bytes need no more than this test.
        const char c = line[at];
        if (c != '$' && c != '%')
            continue;
        const std::size_t length = TokenAt(line, at);
        if (length == 0)
            continue;
        if (at >= width && line.compare(at - width, width, noBreakSpace) == 0)
            freed.push_back(at - width);
        if (line.compare(at + length, width, noBreakSpace) == 0)
            freed.push_back(at + length);
    }
    std::string encoded(line);
    if (width == 1) {
        for (const std::size_t at : freed)
            encoded[at] = ' ';
        return encoded;
    }
    // One no-break space may touch two tokens; it becomes one space.
    freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
    encoded.clear();
    std::size_t from = 0;
    for (const std::size_t at : freed) {
        encoded.append(line.substr(from, at - from));
        encoded += ' ';
        from = at + width;
    }
    encoded.append(line.substr(from));
    return encoded;
}
