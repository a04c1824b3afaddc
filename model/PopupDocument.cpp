#include "model/PopupDocument.h"

LineColumn CaretToLineColumn(const PopupDocument& document, int offset) {
    int rest = offset;
    int line = 0;
    const int lastLine = document.LineCount() - 1;
    while (line < lastLine) {
        const int length = static_cast<int>(document.GetLine(line).size());
        if (length >= rest)
            break;
        rest -= length + 2;
        ++line;
    }
    return {line, rest};
}

std::string NormalizeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // The text between two breaks goes in as one piece.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(text.substr(from, i - from));
        out += "\r\n";
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    out.append(text.substr(from));
    return out;
}
