#pragma once

#include "app/CodeMarks.h"
#include "model/Document.h"
#include "model/DocumentKind.h"
#include "model/EditControl.h"
#include "model/TextEncoding.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

class QMimeData;
class QPainter;

// The popup editor. It never wraps, and it draws each formatting code as a small labelled
// badge (B bold, K colour, U underline) in its own colour, since a plain editor would show all
// three as the same empty box. Under the Modern rules the newer codes get badges of their own
// (H hex colour, O reset, M monospace, R reverse, I italic, S strike-through), and the digits of
// a colour code sit on a band of its badge's colour, so the code's end is plain to see. Each code
// stays one character for the caret. In a Windows-1252 document text typed or pasted from outside
// the code page arrives as "?", so the editor shows what will be saved; a UTF-8 document keeps
// every character.
//
// In a Windows-1252 document every byte takes one cell of the fixed-pitch face, so a line of any
// length costs a paint only the columns in view: art files hold lines of hundreds of kilobytes.
// In a UTF-8 document a character of several bytes takes one cell (two when it is wide).
//
// The document and its editing (caret, selection, motions, deletion, undo and keys) are the
// program's; this is a view of them: painting (PopupEditorPainting.cpp), the offsets that input
// methods and screen readers count in (PopupEditorOffsets.cpp), the mouse, the clipboard, drag
// and drop.
class PopupEditor final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PopupEditor(Document& document, QWidget* parent = nullptr);

    const EditorText& Text() const { return control_.Text(); }
    TextEncoding Encoding() const { return control_.Encoding(); }
    DocumentKind Kind() const { return document_.Kind(); }
    TextPosition Caret() const { return control_.Caret(); }
    TextPosition SelectionStart() const { return control_.SelectionStart(); }
    TextPosition SelectionEnd() const { return control_.SelectionEnd(); }
    bool HasSelection() const { return control_.HasSelection(); }
    bool HasText() const { return control_.HasText(); }

    // The caret at one end of a selection from anchor; the caret is scrolled into view.
    void Select(TextPosition anchor, TextPosition caret) { control_.Select(anchor, caret); }
    // One undo step; the caret goes after the new text.
    void Replace(TextPosition from, TextPosition to, std::string_view bytes) {
        control_.Replace(from, to, bytes);
    }
    // Whether the newer formatting codes are shown as badges of their own.
    void SetModernCodes(bool modern);
    bool ModernCodes() const { return modernCodes_; }

    // Lines to mark in the left margin, such as those too long for IRC.
    std::function<bool(int line)> LineMarked;

    // Offsets as screen readers and input methods count them: characters of the text as Qt holds
    // it, each line break one.
    int TextOffset(TextPosition at) const;
    TextPosition AtTextOffset(int offset) const;
    // The characters the document's bytes are, line breaks as "\n".
    QString AsReadableText(std::string_view bytes) const;

    // The cell of a position, in viewport pixels.
    QRect CellRect(TextPosition at) const;
    TextPosition PositionAt(QPoint viewportPoint) const;

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void clear();

signals:
    // Text from outside held characters that a Windows-1252 document cannot keep.
    void charactersReplaced();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DocumentChanged(Document::Changes changes);
    void InsertTyped(const QString& typed);
    // Text from the keyboard or another program as the document's bytes, line breaks CR LF.
    std::string AsPopupBytes(const QString& text);
    // Tells screen readers what changed.
    void AnnounceEdit(TextPosition at, std::string_view removed, std::string_view inserted);
    // The start of the character whose cell holds the point; PositionAt gives the nearest edge.
    TextPosition CharacterAt(QPoint viewportPoint) const;
    TextPosition AtPoint(QPoint viewportPoint, bool nearestEdge) const;
    // What the paint of one line needs: the cells in view and the selected byte columns.
    struct LinePaint {
        QPainter& painter;
        int line;
        int top;
        int firstCell;
        int lastCell;
        int selectedFrom;
        int selectedTo;
        const codemarks::Style& marks;
    };
    // The two encodings lay out a line their own way and share the marks of codes.
    void PaintBytes(const LinePaint& paint);
    void PaintCharacters(const LinePaint& paint);
    // Shows where the caret went and tells whoever follows it.
    void FollowCaret();
    void EnsureCaretVisible();
    void UpdateScrollBars();
    void UpdateMetrics();
    void RestartBlink();
    QMimeData* SelectionAsMime() const;
    void StartDrag();
    void PaintPreedit(QPainter& painter);
    // The part of the caret's line that input methods see, in bytes.
    static constexpr std::size_t SurroundingReach = 1024;
    int SurroundingStart() const;
    int SurroundingEnd() const;
    // Moves the caret of a selection made with the mouse to the point.
    void SelectTo(QPoint viewportPoint);
    void ShareSelection();

    // Space between the frame and the text, as Qt's own editors leave.
    static constexpr int Margin = 4;
    int VisibleRows() const;
    qreal ColumnX(int column) const;

    Document& document_;
    EditControl& control_;
    Document::Listening listening_;
    Document::Listening editListening_;
    qreal advance_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    bool caretShown_ = true;
    bool modernCodes_ = false;
    QTimer blink_;
    // Mouse state: a press inside the selection may start a drag; a press elsewhere selects.
    QString preedit_;
    bool selecting_ = false;
    // Whether screen readers were last told of a selection, so that its end is told too.
    bool hadSelection_ = false;
    // The word a double-click selected, while the button is still held.
    std::optional<std::pair<TextPosition, TextPosition>> heldWord_;
    QPoint heldPoint_;
    QTimer autoScroll_;
    QTimer tripleClick_;
    QPoint tripleClickPoint_;
    bool mayDrag_ = false;
    QPoint pressPoint_;
    bool droppedOnSelf_ = false;
    bool dropShown_ = false;
    TextPosition dropAt_;
};
