#pragma once

#include "app/EditorDocument.h"
#include "app/PopupEditor.h"

#include <QTextCursor>
#include <string>

// The popup editor widget with its document, for tests of what works on the editor.
struct TestEditor {
    TestEditor() = default;
    TestEditor(const std::string& text, int caret) {
        document.SetText(text);
        document.SetCaret(caret);
    }
    // Selects from one Qt position to another, as dragging the mouse would.
    void Select(int from, int to) {
        QTextCursor cursor = widget.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        widget.setTextCursor(cursor);
    }

    PopupEditor widget;
    EditorDocument document{widget};
};
