#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The line breaks of a raw file as it was read. The editor works with CR LF between lines; a raw
// save writes the file's own breaks back, so that an unchanged file is saved byte for byte. In a
// file with one kind of break every line gets it; in a file that mixes them, line i keeps the
// break that ended line i in the file, and lines past those the file had get its most common
// break. A new document, and one read from a converted file, has CR LF.
class LineBreaks {
public:
    enum class Kind : std::uint8_t { CrLf, Lf, Cr };

    LineBreaks() = default;
    // As NormalizeLineBreaks reads them: CR LF is one break, a lone CR or LF is one too.
    static LineBreaks Of(std::string_view fileBytes);

    // The editor's text, lines separated by CR LF, with the file's breaks.
    std::string Apply(std::string_view editorText) const;

    Kind Common() const { return common_; }
    bool Mixed() const { return !perLine_.empty(); }

private:
    Kind common_ = Kind::CrLf;
    // The break after each line, kept only when the file mixes them.
    std::vector<Kind> perLine_;
};
