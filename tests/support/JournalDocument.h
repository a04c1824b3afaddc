#pragma once

#include "model/EditorText.h"
#include "model/PopupDocument.h"

#include <algorithm>
#include <string>

// A document in the editor's text, whose journal tells readers which lines each edit changed.
class JournalDocument final : public PopupDocument {
public:
    // The text becomes `text` by one edit of the part that differs, as a key or a paste makes.
    void EditTo(std::string_view text) {
        const std::string old = text_.Text();
        const std::string next = NormalizeLineBreaks(text);
        const std::size_t shorter = std::min(old.size(), next.size());
        std::size_t head = 0;
        while (head < shorter && old[head] == next[head])
            ++head;
        std::size_t tail = 0;
        while (tail < shorter - head && old[old.size() - 1 - tail] == next[next.size() - 1 - tail])
            ++tail;
        // A line break is never cut in two.
        if (head > 0 && old[head - 1] == '\r')
            --head;
        if (tail > 0 && old[old.size() - tail] == '\n')
            --tail;
        text_.Replace(text_.PositionOf(static_cast<long long>(head)),
                      text_.PositionOf(static_cast<long long>(old.size() - tail)),
                      std::string_view(next).substr(head, next.size() - head - tail));
    }

    // For edits made as the editor makes them, undo and redo included.
    EditorText& Text() { return text_; }

    void Clear() override { text_.Reset({}); }
    int LineCount() const override { return text_.LineCount(); }
    std::string GetLine(int index) const override {
        return index >= 0 && index < LineCount() ? text_.Line(index) : std::string();
    }
    void SetLine(int, std::string_view) override {}
    void AddLine(std::string_view) override {}
    std::string GetText() const override { return text_.Text(); }
    void SetText(std::string_view text) override { text_.Reset(NormalizeLineBreaks(text)); }
    int GetCaret() const override { return 0; }
    void SetCaret(int) override {}
    TextEncoding Encoding() const override { return encoding_; }
    void SetEncoding(TextEncoding encoding) override { encoding_ = encoding; }
    DocumentKind Kind() const override { return kind_; }
    void SetKind(DocumentKind kind) override { kind_ = kind; }
    const EditorText* Journal() const override { return &text_; }

private:
    EditorText text_;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    DocumentKind kind_ = DocumentKind::Popup;
};
