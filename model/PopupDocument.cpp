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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}
