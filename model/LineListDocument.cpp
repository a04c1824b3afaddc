/*
 * Splits a text at its line breaks into a vector of lines and joins them again with CR LF; an
 * index outside the list reads as empty and is ignored on writing.
 */
#include "model/LineListDocument.h"

void LineListDocument::Clear() {
    lines_.assign(1, std::string());
    caret_ = 0;
}

std::string LineListDocument::GetLine(int index) const {
    return index >= 0 && index < LineCount() ? lines_[static_cast<std::size_t>(index)]
                                             : std::string();
}

void LineListDocument::SetLine(int index, std::string_view text) {
    if (index >= 0 && index < LineCount())
        lines_[static_cast<std::size_t>(index)] = text;
}

// Fills the last line and opens an empty one after it: "a" and "b" added after Clear give "a", "b"
// and "".
void LineListDocument::AddLine(std::string_view text) {
    lines_.back() = text;
    lines_.emplace_back();
}

std::string LineListDocument::GetText() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines_[i];
    }
    return text;
}

void LineListDocument::SetText(std::string_view text) {
    const std::string normal = NormalizeLineBreaks(text);
    lines_.clear();
    std::size_t begin = 0;
    for (std::size_t br = normal.find("\r\n"); br != std::string::npos;
         br = normal.find("\r\n", begin)) {
        lines_.emplace_back(normal, begin, br - begin);
        begin = br + 2;
    }
    // What follows the last break is a line too, so the list is never left empty.
    lines_.emplace_back(normal, begin);
    caret_ = 0;
}
