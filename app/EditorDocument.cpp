#include "app/EditorDocument.h"

#include "model/PopupArrays.h"
#include "platform/Cp1252.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

EditorDocument::EditorDocument(QPlainTextEdit& editor)
    : editor_(editor) {}

QTextDocument& EditorDocument::Document() const {
    return *editor_.document();
}

void EditorDocument::Clear() {
    editor_.clear();
}

int EditorDocument::LineCount() const {
    return Document().blockCount();
}

std::string EditorDocument::GetLine(int index) const {
    const QTextBlock block = Document().findBlockByNumber(index);
    return block.isValid() ? cp1252::fromQString(block.text()) : std::string();
}

void EditorDocument::SetLine(int index, std::string_view text) {
    const QTextBlock block = Document().findBlockByNumber(index);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(cp1252::toQString(text));
}

void EditorDocument::AddLine(std::string_view text) {
    QTextCursor cursor(&Document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(cp1252::toQString(text));
    cursor.insertBlock();
    cursor.endEditBlock();
}

std::string EditorDocument::GetText() const {
    std::string text;
    for (QTextBlock block = Document().begin(); block.isValid(); block = block.next()) {
        if (block != Document().begin())
            text += "\r\n";
        text += cp1252::fromQString(block.text());
    }
    return text;
}

void EditorDocument::SetText(std::string_view text) {
    QString joined = cp1252::toQString(NormalizeLineBreaks(text));
    joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor_.setPlainText(joined);
}

int EditorDocument::GetCaret() const {
    const int position = editor_.textCursor().selectionStart();
    return position + Document().findBlock(position).blockNumber();
}

void EditorDocument::SetCaret(int offset) {
    int rest = std::max(offset, 0);
    QTextBlock block = Document().begin();
    for (;;) {
        const int length = block.length() - 1;
        // An offset between the CR and the LF of a line break stays at the end of its line.
        if (rest <= length + 1 || !block.next().isValid()) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + std::min(rest, length));
            editor_.setTextCursor(cursor);
            return;
        }
        rest -= length + 2;
        block = block.next();
    }
}
