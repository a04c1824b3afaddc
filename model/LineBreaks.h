#pragma once

#include "model/DocumentKind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PopupDocument;

// The line breaks of a raw file as it was read. The editor works with CR LF between lines; a raw
// save writes the file's own breaks back, so that an unchanged file is saved byte for byte. In a
// file with one kind of break every line gets it; in a file that mixes them, line i keeps the
// break that ended line i in the file, and lines past those the file had get its most common
// break. A new document, and one read from a converted file, has CR LF.
class LineBreaks {
public:
    enum class Kind : std::uint8_t { CrLf, Lf, Cr, CrCrLf };

    LineBreaks() = default;
    // As NormalizeLineBreaks reads them for the kind: CR LF is one break, a lone CR or LF is one
    // too, and in art CR CR LF is one.
    static LineBreaks Of(std::string_view fileBytes, DocumentKind kind = DocumentKind::Popup);

    // The editor's text, lines separated by CR LF, with the file's breaks.
    std::string Apply(std::string_view editorText) const;

    // The lines of the document, in order, whose line end the kind reads otherwise than these
    // breaks do: read as art, each line that the file ended with a CR directly followed by an
    // empty line and its CR LF, which are one line end there; read as a popup, each line that
    // ends with CR CR LF, a line end, an empty line and another there.
    std::vector<int> LinesReadOtherwise(const PopupDocument& document, DocumentKind kind) const;
    // The breaks once those lines are read as the kind: the empty lines after them gone, or come.
    LineBreaks ReadAs(DocumentKind kind, const std::vector<int>& lines) const;

    Kind Common() const { return common_; }
    bool Mixed() const { return !perLine_.empty(); }

private:
    Kind BreakAfter(std::size_t line) const {
        return line < perLine_.size() ? perLine_[line] : common_;
    }
    // The most common break becomes the common one; the breaks of each line are kept only while
    // they differ.
    void Settle(std::vector<Kind> perLine);

    Kind common_ = Kind::CrLf;
    // The break after each line, kept only when the file mixes them.
    std::vector<Kind> perLine_;
};
