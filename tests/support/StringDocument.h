/*
 * Keeps a whole document as one string with CR LF between lines and finds a line by scanning from
 * the start on each request. Span turns a line index into byte offsets, which GetLine reads and
 * SetLine replaces. The caret, encoding and kind are plain stored values that no change of the
 * text adjusts.
 */
#pragma once

#include "model/PopupDocument.h"

#include <string>

// A document held in a string, for logic that needs no editor widget.
class StringDocument final : public PopupDocument {
public:
    explicit StringDocument(std::string text = {}) { SetText(text); }

    void Clear() override { text_.clear(); }
    int LineCount() const override;
    std::string GetLine(int index) const override;
    void SetLine(int index, std::string_view text) override;
    void AddLine(std::string_view text) override;
    std::string GetText() const override { return text_; }
    void SetText(std::string_view text) override { text_ = NormalizeLineBreaks(text); }
    int GetCaret() const override { return caret_; }
    void SetCaret(int offset) override { caret_ = offset; }
    TextEncoding Encoding() const override { return encoding_; }
    void SetEncoding(TextEncoding encoding) override { encoding_ = encoding; }
    DocumentKind Kind() const override { return kind_; }
    void SetKind(DocumentKind kind) override { kind_ = kind; }

private:
    // [begin, end) of line `index`, or npos when it does not exist.
    std::pair<std::size_t, std::size_t> Span(int index) const;

    std::string text_;
    int caret_ = 0;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    DocumentKind kind_ = DocumentKind::Popup;
};

// Steps over `index` breaks, then ends the line at the next break or at the end of the text. In
// "ab\r\ncd" index 1 gives {4, 6}, while index 2 finds no second break and gives npos.
inline std::pair<std::size_t, std::size_t> StringDocument::Span(int index) const {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t br = text_.find("\r\n", begin);
        if (br == std::string::npos)
            return {std::string::npos, std::string::npos};
        begin = br + 2;
    }
    const std::size_t br = text_.find("\r\n", begin);
    return {begin, br == std::string::npos ? text_.size() : br};
}

// Counts breaks plus one, so an empty text has one line and "ab\r\n" has two.
inline int StringDocument::LineCount() const {
    int count = 1;
    for (std::size_t at = text_.find("\r\n"); at != std::string::npos;
         at = text_.find("\r\n", at + 2))
        ++count;
    return count;
}

inline std::string StringDocument::GetLine(int index) const {
    const auto [begin, end] = Span(index);
    return begin == std::string::npos ? std::string() : text_.substr(begin, end - begin);
}

// The text goes in as given, without normalizing its breaks; a line that does not exist changes
// nothing.
inline void StringDocument::SetLine(int index, std::string_view text) {
    const auto [begin, end] = Span(index);
    if (begin != std::string::npos)
        text_.replace(begin, end - begin, text);
}

inline void StringDocument::AddLine(std::string_view text) {
    text_.append(text);
    text_.append("\r\n");
}
