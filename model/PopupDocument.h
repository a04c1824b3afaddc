#pragma once

#include "model/DocumentKind.h"
#include "model/TextEncoding.h"

#include <string>
#include <string_view>

class EditorText;

// The popup as the rest of the program sees it: byte lines separated by CR LF, and a caret
// offset in which every CR LF counts as two.
class PopupDocument {
public:
    virtual ~PopupDocument() = default;

    virtual void Clear() = 0;
    virtual int LineCount() const = 0;
    // Lines past the last read as empty.
    virtual std::string GetLine(int index) const = 0;
    // Whether line `index` reads as these bytes; a document that keeps its lines compares them
    // where they are, without a copy.
    virtual bool LineIs(int index, std::string_view text) const { return GetLine(index) == text; }
    // Keeps the line break; a line that does not exist is left alone.
    virtual void SetLine(int index, std::string_view text) = 0;
    // Appends the text and a line break to a text that is empty or ends with a line break.
    virtual void AddLine(std::string_view text) = 0;
    virtual std::string GetText() const = 0;
    // Bare CR and bare LF become CR LF.
    virtual void SetText(std::string_view text) = 0;
    // With a selection, its start.
    virtual int GetCaret() const = 0;
    // Drops any selection.
    virtual void SetCaret(int offset) = 0;
    // How the bytes read as characters; the operations above stay in bytes either way.
    virtual TextEncoding Encoding() const { return TextEncoding::Windows1252; }
    virtual void SetEncoding(TextEncoding) {}
    virtual DocumentKind Kind() const { return DocumentKind::Popup; }
    virtual void SetKind(DocumentKind) {}
    // The editor's text behind the document, whose journal tells a reader which lines changed
    // since it last looked; none for a document that keeps no journal.
    virtual const EditorText* Journal() const { return nullptr; }
};

struct LineColumn {
    int line = 0;
    int column = 0;
};

// A caret at the end of a line belongs to that line; one at the next line's start to the next.
LineColumn CaretToLineColumn(const PopupDocument& document, int offset);

// Every CR not followed by LF, and every LF not preceded by CR, becomes CR LF. Read as art, a CR
// before a CR LF belongs to that line end: a channel never shows the empty message between them.
std::string NormalizeLineBreaks(std::string_view text, DocumentKind kind = DocumentKind::Popup);
