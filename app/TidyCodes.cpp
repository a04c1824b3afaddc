/*
 * Copies whole lines out of the editor into a scratch document, tidies them there and puts them
 * back with a single Replace, then restores the selection or caret. The number of lines must stay
 * the same, since the same line numbers are used before and after.
 */
#include "app/TidyCodes.h"

#include "app/PopupEditor.h"
#include "model/LineListDocument.h"

#include <algorithm>

TidyReport TidyEditorLines(PopupEditor& editor, PreviewRules rules, int room) {
    const EditorText& text = editor.Text();
    const bool selected = editor.HasSelection();
    const TextPosition start = editor.SelectionStart();
    const TextPosition end = editor.SelectionEnd();
    const TextPosition caret = editor.Caret();
    int first = 0;
    int last = text.LineCount() - 1;
    if (selected) {
        first = start.line;
        // A selection that ends at the start of a line holds nothing of it.
        last = end.column == 0 && end.line > start.line ? end.line - 1 : end.line;
    }
    std::string before;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            before += "\r\n";
        before += text.Line(i);
    }
    LineListDocument lines;
    lines.SetText(before);
    lines.SetEncoding(editor.Encoding());
    lines.SetKind(editor.Kind());
    const TidyReport report = TidyLines(lines, 0, last - first, rules, room);
    // With nothing saved the editor is left untouched, selection included.
    if (report.bytesSaved == 0)
        return report;
    const int lastLength = static_cast<int>(text.Line(last).size());
    editor.Replace({first, 0}, {last, lastLength}, lines.GetText());
    const int newLastLength = static_cast<int>(editor.Text().Line(last).size());
    if (selected) {
        editor.Select({first, 0}, {last, newLastLength});
    } else {
        // The caret's line may have become shorter: column 30 on a line now 22 long becomes 22.
        const TextPosition at{
            caret.line,
            std::min(caret.column, static_cast<int>(editor.Text().Line(caret.line).size()))};
        editor.Select(at, at);
    }
    return report;
}
