#include "model/LineBreaks.h"

#include <array>

namespace {

std::string_view BytesOf(LineBreaks::Kind kind) {
    switch (kind) {
    case LineBreaks::Kind::Lf:
        return "\n";
    case LineBreaks::Kind::Cr:
        return "\r";
    case LineBreaks::Kind::CrLf:
        break;
    }
    return "\r\n";
}

} // namespace

LineBreaks LineBreaks::Of(std::string_view fileBytes) {
    LineBreaks breaks;
    std::array<std::size_t, 3> counts{};
    std::vector<Kind> perLine;
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        Kind kind;
        if (fileBytes[i] == '\n') {
            kind = Kind::Lf;
        } else if (fileBytes[i] != '\r') {
            continue;
        } else if (i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') {
            kind = Kind::CrLf;
            ++i;
        } else {
            kind = Kind::Cr;
        }
        ++counts[static_cast<std::size_t>(kind)];
        perLine.push_back(kind);
    }
    // On a tie the order of the enumeration decides: CR LF first.
    for (const Kind kind : {Kind::Lf, Kind::Cr}) {
        if (counts[static_cast<std::size_t>(kind)] >
            counts[static_cast<std::size_t>(breaks.common_)])
            breaks.common_ = kind;
    }
    if (counts[static_cast<std::size_t>(breaks.common_)] != perLine.size())
        breaks.perLine_ = std::move(perLine);
    return breaks;
}

std::string LineBreaks::Apply(std::string_view editorText) const {
    if (common_ == Kind::CrLf && perLine_.empty())
        return std::string(editorText);
    std::string out;
    out.reserve(editorText.size());
    std::size_t line = 0;
    for (std::size_t start = 0;;) {
        const std::size_t br = editorText.find("\r\n", start);
        out.append(editorText.substr(start, br - start));
        if (br == std::string_view::npos)
            return out;
        out.append(BytesOf(line < perLine_.size() ? perLine_[line] : common_));
        ++line;
        start = br + 2;
    }
}
