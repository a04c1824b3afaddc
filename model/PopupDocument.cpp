#include "model/PopupDocument.h"

#include <algorithm>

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

std::string NormalizeLineBreaks(std::string_view text, DocumentKind kind) {
    const bool art = kind == DocumentKind::Art;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // The text between two breaks goes in as one piece; the next CR and the next LF are each
    // found by the library's byte search, not by testing every byte for both.
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    std::size_t from = 0;
    for (std::size_t at = std::min(nextCr, nextLf); at != std::string_view::npos;
         at = std::min(nextCr, nextLf)) {
        out.append(text.substr(from, at - from));
        out += "\r\n";
        from = at + 1;
        if (art && text.substr(at, 3) == "\r\r\n")
            from += 2;
        else if (text[at] == '\r' && from < text.size() && text[from] == '\n')
            ++from;
        if (nextCr < from)
            nextCr = text.find('\r', from);
        if (nextLf < from)
            nextLf = text.find('\n', from);
    }
    out.append(text.substr(from));
    return out;
}
