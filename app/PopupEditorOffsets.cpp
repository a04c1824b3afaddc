// Offsets as input methods and screen readers count them: characters of the text as Qt holds
// it, each line break one, and the part of the caret's line an input method sees.
#include "app/PopupEditor.h"

#include "model/Utf8.h"
#include "platform/TextCodec.h"

#include <QInputMethodEvent>
#include <QScrollBar>
#include <algorithm>

// Offsets are measured on this result, so the text handed out and the positions in it agree. A
// lone \r stays and counts as a character.
QString PopupEditor::AsReadableText(std::string_view bytes) const {
    QString text = textcodec::ToQString(bytes, Encoding());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

int PopupEditor::TextOffset(TextPosition at) const {
    int offset = 0;
    for (int line = 0; line < at.line; ++line)
        offset += static_cast<int>(AsReadableText(Text().Line(line)).size()) + 1;
    return offset +
           static_cast<int>(AsReadableText(std::string_view(Text().Line(at.line))
                                               .substr(0, static_cast<std::size_t>(at.column)))
                                .size());
}

TextPosition PopupEditor::AtTextOffset(int offset) const {
    int rest = std::max(offset, 0);
    for (int line = 0;; ++line) {
        const std::string_view bytes = Text().Line(line);
        const int length = static_cast<int>(AsReadableText(bytes).size());
        if (rest > length && line + 1 < Text().LineCount()) {
            rest -= length + 1;
            continue;
        }
        if (Encoding() == TextEncoding::Windows1252)
            return {line, std::min(rest, length)};
        std::size_t b = 0;
        while (b < bytes.size() && rest > 0) {
            const utf8::Decoded d = utf8::DecodeAt(bytes, b);
            // A character from U+10000 up takes two UTF-16 units in a QString. An offset between
            // the two lands after the whole character, as rest drops to -1.
            rest -= d.valid && d.character >= 0x10000 ? 2 : 1;
            b += static_cast<std::size_t>(d.length);
        }
        return {line, static_cast<int>(b)};
    }
}

QVariant PopupEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // Moves the caret's cell from viewport coordinates to those of the whole widget.
        return QRect(CellRect(Caret()).topLeft() + viewport()->pos(), QSize(1, lineHeight_));
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    // The text around the caret is its line, as far as input methods look: a line of art may be
    // megabytes long.
    case Qt::ImSurroundingText:
        return AsReadableText(
            std::string_view(Text().Line(Caret().line))
                .substr(static_cast<std::size_t>(SurroundingStart()),
                        static_cast<std::size_t>(SurroundingEnd() - SurroundingStart())));
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        const TextPosition caret = Caret();
        const TextPosition anchor = control_.Anchor();
        // An anchor on another line has no place in the surrounding text, so the caret answers for
        // it and both queries give the same number.
        const TextPosition end =
            query == Qt::ImCursorPosition || anchor.line != caret.line ? caret : anchor;
        // An anchor outside the part handed out is pinned to its edge: if the part starts at byte
        // 100, an anchor at 40 gives position 0.
        const int column = std::clamp(end.column, SurroundingStart(), SurroundingEnd());
        return static_cast<int>(
            AsReadableText(std::string_view(Text().Line(caret.line))
                               .substr(static_cast<std::size_t>(SurroundingStart()),
                                       static_cast<std::size_t>(column - SurroundingStart())))
                .size());
    }
    case Qt::ImCurrentSelection:
        return AsReadableText(Text().Text(SelectionStart(), SelectionEnd()));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

int PopupEditor::SurroundingStart() const {
    const TextPosition caret = Caret();
    const auto column = static_cast<std::size_t>(caret.column);
    // The column is unsigned, so taking off the smaller of the two stops at 0 instead of wrapping
    // round.
    return control_
        .Snapped({caret.line, static_cast<int>(column - std::min(column, SurroundingReach))})
        .column;
}

int PopupEditor::SurroundingEnd() const {
    const TextPosition caret = Caret();
    const std::string_view line = Text().Line(caret.line);
    const std::size_t end =
        std::min(line.size(), static_cast<std::size_t>(caret.column) + SurroundingReach);
    return control_.Snapped({caret.line, static_cast<int>(end)}).column;
}
