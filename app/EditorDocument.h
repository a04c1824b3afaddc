/*
 * Lets code written against PopupDocument work on the text of a PopupEditor. The adapter has no
 * state besides the reference to the widget, so an edit made through it and one made by typing
 * change the same text.
 */
#pragma once

#include "model/PopupDocument.h"

class PopupEditor;

// The popup document over the editor widget, which keeps the text as byte lines already.
class EditorDocument final : public PopupDocument {
public:
    explicit EditorDocument(PopupEditor& editor);

    void Clear() override;
    int LineCount() const override;
    std::string GetLine(int index) const override;
    bool LineIs(int index, std::string_view text) const override;
    void SetLine(int index, std::string_view text) override;
    void AddLine(std::string_view text) override;
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    int GetCaret() const override;
    void SetCaret(int offset) override;
    TextEncoding Encoding() const override;
    void SetEncoding(TextEncoding encoding) override;
    DocumentKind Kind() const override;
    void SetKind(DocumentKind kind) override;
    const EditorText* Journal() const override;

private:
    // Not owned: the editor must outlive this object.
    PopupEditor& editor_;
};
