#pragma once

#include "model/PopupDocument.h"

#include <string>
#include <vector>

// A document held as a list of lines, for work without an editor (the command line).
class LineListDocument final : public PopupDocument {
public:
    void Clear() override;
    int LineCount() const override { return static_cast<int>(lines_.size()); }
    std::string GetLine(int index) const override;
    void SetLine(int index, std::string_view text) override;
    void AddLine(std::string_view text) override;
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    int GetCaret() const override { return caret_; }
    void SetCaret(int offset) override { caret_ = offset; }
    TextEncoding Encoding() const override { return encoding_; }
    void SetEncoding(TextEncoding encoding) override { encoding_ = encoding; }
    DocumentKind Kind() const override { return kind_; }
    void SetKind(DocumentKind kind) override { kind_ = kind; }

private:
    // Never empty: an empty text is one empty line.
    std::vector<std::string> lines_{std::string()};
    int caret_ = 0;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    DocumentKind kind_ = DocumentKind::Popup;
};
