#pragma once

#include "app/PopupEditor.h"
#include "model/Document.h"

#include <string>

// The popup editor widget with its document, for tests of what works on the editor.
struct TestEditor {
    TestEditor() = default;
    TestEditor(const std::string& text, int caret) {
        document.SetText(text);
        document.SetCaret(caret);
    }
    // Selects from one byte offset to another, as dragging the mouse would.
    void Select(int from, int to) {
        widget.Select(widget.Text().PositionOf(from), widget.Text().PositionOf(to));
    }

    Document document;
    PopupEditor widget{document};
};
