/*
 * Answers a screen reader's questions about a PopupEditor and carries out its edits by turning
 * text offsets into editor positions and back. Requests come in through PositionOf and go on to
 * the editor's Select, Replace or CellRect; answers go out through OffsetOf. The object keeps no
 * text or selection of its own, so each call reads the editor as it is at that moment.
 */
#include "app/PopupEditorAccessible.h"

#include "app/PopupEditor.h"
#include "platform/TextCodec.h"

#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

// Offsets here count characters of the text as a screen reader reads it, each line break one.
class PopupEditorAccessible final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
public:
    explicit PopupEditorAccessible(PopupEditor* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText) {}

    // The cast holds because the constructor, which hands the widget to the base, takes only a
    // PopupEditor.
    PopupEditor* Editor() const { return static_cast<PopupEditor*>(widget()); }
    const EditorText& Text() const { return Editor()->Text(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Each interface is a separate base with its own address inside the object, so the cast
        // must come before the conversion to void*; returning plain this could hand Qt the wrong
        // base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }

    int OffsetOf(TextPosition at) const { return Editor()->TextOffset(at); }
    TextPosition PositionOf(int offset) const { return Editor()->AtTextOffset(offset); }

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = OffsetOf(Editor()->SelectionStart());
        *endOffset = OffsetOf(Editor()->SelectionEnd());
    }
    int selectionCount() const override { return Editor()->HasSelection() ? 1 : 0; }
    // There is at most one selection, so a range added here replaces the one before.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { Editor()->Select(Editor()->Caret(), Editor()->Caret()); }
    void setSelection(int, int startOffset, int endOffset) override {
        Editor()->Select(PositionOf(startOffset), PositionOf(endOffset));
    }
    int cursorPosition() const override { return OffsetOf(Editor()->Caret()); }
    void setCursorPosition(int position) override {
        Editor()->Select(PositionOf(position), PositionOf(position));
    }
    QString text(int startOffset, int endOffset) const override {
        // A reversed range reads as empty: 5 to 2 becomes 5 to 5.
        return Editor()->AsReadableText(
            Text().Text(PositionOf(startOffset), PositionOf(std::max(startOffset, endOffset))));
    }
    // The offset of the end is found by measuring every line, so the cost grows with the text.
    int characterCount() const override { return OffsetOf(Text().End()); }
    QRect characterRect(int offset) const override {
        // The cell is in viewport coordinates and Qt expects screen ones; offsetAtPoint maps the
        // other way.
        const QRect cell = Editor()->CellRect(PositionOf(offset));
        return QRect(Editor()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return OffsetOf(Editor()->PositionAt(Editor()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }

    void deleteText(int startOffset, int endOffset) override {
        Editor()->Replace(PositionOf(startOffset), PositionOf(endOffset), {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        QString lines = text;
        // A break arrives as \n and is stored as \r\n, the pair that AsReadableText folds back
        // into one character, so offsets still count it once.
        lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        Editor()->Replace(PositionOf(startOffset), PositionOf(endOffset),
                          textcodec::FromQString(lines, Editor()->Encoding()));
    }
};

} // namespace

QAccessibleInterface* PopupEditorAccessibleFactory(const QString&, QObject* object) {
    // For any other object, nullptr lets Qt go on to its other factories.
    if (auto* editor = qobject_cast<PopupEditor*>(object))
        return new PopupEditorAccessible(editor);
    return nullptr;
}
