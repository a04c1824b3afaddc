/*
 * Copies the lines from the first to the last whose end the kind reads otherwise into one
 * replacement text, changes only those line ends, and pairs the text with the matching breaks.
 */
#include "model/KindLineEnds.h"

std::optional<KindLineEnds> LineEndsAs(const PopupDocument& document, const LineBreaks& breaks,
                                       DocumentKind kind) {
    const std::vector<int> lines = breaks.LinesReadOtherwise(document, kind);
    if (lines.empty())
        return std::nullopt;
    const bool art = kind == DocumentKind::Art;
    const int first = lines.front();
    // Art loses the empty line after the last line named; a popup gains one.
    const int last = art ? lines.back() + 1 : lines.back();
    KindLineEnds ends;
    ends.from = {first, 0};
    ends.to = {last, static_cast<int>(document.GetLine(last).size())};
    auto named = lines.begin();
    for (int i = first; i <= last; ++i) {
        if (i > first)
            ends.text += "\r\n";
        ends.text += document.GetLine(i);
        if (named == lines.end() || *named != i)
            continue;
        ++named;
        // Art skips the empty line, so "a" and "" become "a"; a popup's extra break turns "a" into
        // "a" and an empty line.
        if (art)
            ++i;
        else
            ends.text += "\r\n";
    }
    ends.breaks = breaks.ReadAs(kind, lines);
    return ends;
}
