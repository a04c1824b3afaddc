/*
 * Puts an editor widget behind the popup document interface by forwarding each call to it. No
 * text, caret, encoding or kind is kept here, so every answer reflects the widget at that moment.
 * Line indexes count from zero and are checked here before a line is read or replaced.
 */
#include "app/EditorDocument.h"

#include "app/PopupEditor.h"
#include "model/PopupDocument.h"

EditorDocument::EditorDocument(PopupEditor& editor)
    : editor_(editor) {}

void EditorDocument::Clear() {
    editor_.clear();
}

int EditorDocument::LineCount() const {
    return editor_.Text().LineCount();
}

std::string EditorDocument::GetLine(int index) const {
    if (index < 0 || index >= LineCount())
        return {};
    return editor_.Text().Line(index);
}

// Agrees with GetLine, which gives an empty string outside the text: on three lines, LineIs(7, "")
// is true and LineIs(7, "a") is false.
bool EditorDocument::LineIs(int index, std::string_view text) const {
    if (index < 0 || index >= LineCount())
        return text.empty();
    return editor_.Text().Line(index) == text;
}

void EditorDocument::SetLine(int index, std::string_view text) {
    if (index < 0 || index >= LineCount())
        return;
    // The caret and the selection keep their lines and columns, as far as the new line allows.
    const TextPosition anchor = editor_.Caret() == editor_.SelectionStart()
                                    ? editor_.SelectionEnd()
                                    : editor_.SelectionStart();
    // Both ends are read before Replace, since the edit moves the caret. Anchor is the end
    // opposite the caret, so a selection made backwards stays backwards.
    const TextPosition caret = editor_.Caret();
    const int length = static_cast<int>(editor_.Text().Line(index).size());
    // The range ends at the line's length, so the line break after it stays.
    editor_.Replace({index, 0}, {index, length}, text);
    editor_.Select(anchor, caret);
}

void EditorDocument::AddLine(std::string_view text) {
    const TextPosition end = editor_.Text().End();
    editor_.Replace(end, end, std::string(text) + "\r\n");
}

std::string EditorDocument::GetText() const {
    return editor_.Text().Text();
}

void EditorDocument::SetText(std::string_view text) {
    editor_.SetAllText(NormalizeLineBreaks(text));
}

// With a selection this is its start, wherever the caret stands; SetCaret drops the selection.
int EditorDocument::GetCaret() const {
    return static_cast<int>(editor_.Text().OffsetOf(editor_.SelectionStart()));
}

void EditorDocument::SetCaret(int offset) {
    const TextPosition at = editor_.Text().PositionOf(offset);
    editor_.Select(at, at);
}

TextEncoding EditorDocument::Encoding() const {
    return editor_.Encoding();
}

DocumentKind EditorDocument::Kind() const {
    return editor_.Kind();
}

void EditorDocument::SetKind(DocumentKind kind) {
    editor_.SetKind(kind);
}

// The pointer is to the widget's live text, not a snapshot, and the widget keeps ownership.
const EditorText* EditorDocument::Journal() const {
    return &editor_.Text();
}

void EditorDocument::SetEncoding(TextEncoding encoding) {
    editor_.SetEncoding(encoding);
}
