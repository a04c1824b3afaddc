#pragma once

#include "model/Document.h"

#include <string>

// The program's document with a text and the caret at a byte offset, for tests of what works on
// the document without a window.
struct TestDocument {
    TestDocument(const std::string& text, int caret) {
        document.SetText(text);
        document.SetCaret(caret);
    }
    // Selects from one byte offset to another, as dragging the mouse would.
    void Select(int from, int to) {
        document.Edit().Select(document.Text().PositionOf(from), document.Text().PositionOf(to));
    }

    Document document;
};
