#pragma once

#include "model/PopupDocument.h"

class QPlainTextEdit;
class QTextDocument;

// The popup document over the editor widget. Qt counts a line break as one position; the popup
// counts CR LF as two bytes, so a byte offset is the Qt position plus the line number. Lines are
// read block by block, never through toPlainText(), which would turn no-break spaces into spaces.
class EditorDocument final : public PopupDocument {
public:
    explicit EditorDocument(QPlainTextEdit& editor);

    void Clear() override;
    int LineCount() const override;
    std::string GetLine(int index) const override;
    void SetLine(int index, std::string_view text) override;
    void AddLine(std::string_view text) override;
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    int GetCaret() const override;
    void SetCaret(int offset) override;

private:
    QTextDocument& Document() const;

    QPlainTextEdit& editor_;
};
