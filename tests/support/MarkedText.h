#pragma once

// Editor states written as text: the caret as ‸ and, when something is selected, the other end of
// the selection as ⁁, line breaks as "\n". The same state loads into either encoding.
#include "platform/TextCodec.h"
#include "tests/support/TestEditor.h"

#include <string>

namespace marked {

inline constexpr QChar CaretMark = u'\u2038';
inline constexpr QChar AnchorMark = u'\u2041';

inline std::string Bytes(QString text, TextEncoding encoding) {
    text.remove(CaretMark).remove(AnchorMark);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return textcodec::FromQString(text, encoding);
}

// Byte offset of the first `count` characters of the marked text, marks left out.
inline int OffsetOf(const QString& text, qsizetype count, TextEncoding encoding) {
    return static_cast<int>(Bytes(text.left(count), encoding).size());
}

// Puts the text, caret and selection into the editor; false when a Windows-1252 document cannot
// hold the text.
inline bool Load(TestEditor& editor, const QString& text, TextEncoding encoding) {
    QString plain = text;
    plain.remove(CaretMark).remove(AnchorMark);
    if (encoding == TextEncoding::Windows1252 && !textcodec::FitsCodePage(plain))
        return false;
    editor.document.SetText(Bytes(plain, encoding));
    editor.document.SetEncoding(encoding);
    const int caret = OffsetOf(text, text.indexOf(CaretMark), encoding);
    const int anchor =
        text.contains(AnchorMark) ? OffsetOf(text, text.indexOf(AnchorMark), encoding) : caret;
    editor.Select(anchor, caret);
    return true;
}

// The editor's text with its caret and selection marked, as UTF-8 for readable failures.
inline std::string Shown(TestEditor& editor) {
    const PopupEditor& widget = editor.widget;
    const TextPosition caret = widget.Caret();
    const TextPosition anchor =
        caret == widget.SelectionStart() ? widget.SelectionEnd() : widget.SelectionStart();
    const std::string text = editor.document.GetText();
    const auto caretAt = static_cast<std::size_t>(widget.Text().OffsetOf(caret));
    const auto anchorAt = static_cast<std::size_t>(widget.Text().OffsetOf(anchor));
    const auto piece = [&](std::size_t from, std::size_t to) {
        return textcodec::ToQString(std::string_view(text).substr(from, to - from),
                                    widget.Encoding());
    };
    const std::size_t first = std::min(caretAt, anchorAt);
    const std::size_t second = std::max(caretAt, anchorAt);
    QString shown = piece(0, first);
    shown += first == caretAt ? CaretMark : AnchorMark;
    if (second != first) {
        shown += piece(first, second);
        shown += second == caretAt ? CaretMark : AnchorMark;
    }
    shown += piece(second, text.size());
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString();
}

inline const char* In(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? " in UTF-8" : " in Windows-1252";
}

} // namespace marked
