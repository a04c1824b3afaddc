/*
 * Records how each line of a raw file ended and writes those ends back. Of turns the file's bytes
 * into one Kind a break, and Settle reduces that list to the common kind, keeping the list itself
 * only for a mixed file. Apply then puts these kinds where the editor's text has CR LF. For a
 * change of kind, LinesReadOtherwise names the lines concerned and ReadAs builds new breaks from
 * them; its list must be in ascending order and number the lines as they were before the change.
 */
#include "model/LineBreaks.h"

#include "model/PopupDocument.h"

#include <algorithm>
#include <array>

namespace {

std::string_view BytesOf(LineBreaks::Kind kind) {
    switch (kind) {
    case LineBreaks::Kind::Lf:
        return "\n";
    case LineBreaks::Kind::Cr:
        return "\r";
    case LineBreaks::Kind::CrCrLf:
        return "\r\r\n";
    case LineBreaks::Kind::CrLf:
        break;
    }
    return "\r\n";
}

} // namespace

LineBreaks LineBreaks::Of(std::string_view fileBytes, DocumentKind readAs) {
    const bool art = readAs == DocumentKind::Art;
    std::vector<Kind> perLine;
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        Kind kind;
        if (fileBytes[i] == '\n') {
            kind = Kind::Lf;
        } else if (fileBytes[i] != '\r') {
            continue;
        } else if (art && fileBytes.substr(i, 3) == "\r\r\n") {
            kind = Kind::CrCrLf;
            i += 2;
        } else if (i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') {
            kind = Kind::CrLf;
            ++i;
        } else {
            kind = Kind::Cr;
        }
        perLine.push_back(kind);
    }
    LineBreaks breaks;
    breaks.Settle(std::move(perLine));
    return breaks;
}

// Lf, Lf, CrLf makes Lf common and keeps the list; three Lf keep none, and a file without breaks
// gets CrLf.
void LineBreaks::Settle(std::vector<Kind> perLine) {
    std::array<std::size_t, 4> counts{};
    for (const Kind kind : perLine)
        ++counts[static_cast<std::size_t>(kind)];
    // On a tie the order of the enumeration decides: CR LF first.
    common_ = Kind::CrLf;
    for (const Kind kind : {Kind::Lf, Kind::Cr, Kind::CrCrLf}) {
        if (counts[static_cast<std::size_t>(kind)] > counts[static_cast<std::size_t>(common_)])
            common_ = kind;
    }
    perLine_.clear();
    if (counts[static_cast<std::size_t>(common_)] != perLine.size())
        perLine_ = std::move(perLine);
}

std::vector<int> LineBreaks::LinesReadOtherwise(const PopupDocument& document,
                                                DocumentKind kind) const {
    std::vector<int> lines;
    // The last line has no break after it.
    const int last = document.LineCount() - 1;
    if (kind == DocumentKind::Popup) {
        if (common_ != Kind::CrCrLf && perLine_.empty())
            return lines;
        for (int i = 0; i < last; ++i) {
            if (BreakAfter(static_cast<std::size_t>(i)) == Kind::CrCrLf)
                lines.push_back(i);
        }
        return lines;
    }
    // A lone CR and a CR LF are two breaks, so only a file that mixes them holds the pair.
    if (perLine_.empty())
        return lines;
    // The empty line needs a break of its own, so the pair must start at least two lines before
    // the last.
    for (int i = 0; i + 1 < last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (BreakAfter(at) == Kind::Cr && BreakAfter(at + 1) == Kind::CrLf &&
            document.LineIs(i + 1, {})) {
            lines.push_back(i);
            ++i;
        }
    }
    return lines;
}

LineBreaks LineBreaks::ReadAs(DocumentKind kind, const std::vector<int>& lines) const {
    // The call of back() below needs at least one line.
    if (lines.empty())
        return *this;
    std::vector<Kind> perLine;
    // Every break up to that of the last line named, and of the empty line after it, is
    // written out: the file's own or the common one.
    const auto through = static_cast<std::size_t>(lines.back()) + 2;
    for (std::size_t i = 0; i < std::max(through, perLine_.size()); ++i)
        perLine.push_back(BreakAfter(i));
    std::vector<Kind> read;
    read.reserve(perLine.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < perLine.size(); ++i) {
        const bool named = next < lines.size() && static_cast<std::size_t>(lines[next]) == i;
        if (!named) {
            read.push_back(perLine[i]);
            continue;
        }
        ++next;
        if (kind == DocumentKind::Art) {
            read.push_back(Kind::CrCrLf);
            // The empty line's break is part of it.
            ++i;
        } else {
            read.push_back(Kind::Cr);
            read.push_back(Kind::CrLf);
        }
    }
    LineBreaks breaks;
    breaks.Settle(std::move(read));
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
        // At the last line br is npos, and the oversized count is cut to what is left. Kinds Lf
        // and Cr with Lf common turn the four lines a, b, c, d into "a\nb\rc\nd".
        out.append(editorText.substr(start, br - start));
        if (br == std::string_view::npos)
            return out;
        out.append(BytesOf(line < perLine_.size() ? perLine_[line] : common_));
        ++line;
        start = br + 2;
    }
}
