/*
 * Shows a document in a scrolling view and turns key, input method, mouse, clipboard and drag
 * events into calls on the document's edit control. The handlers do not follow up their own edits:
 * the document reports back through the listeners set in the constructor, and those adjust the
 * scroll bars, bring the caret into view, repaint and inform screen readers. Text from outside
 * goes through AsPopupBytes before it reaches the document. The vertical scroll bar counts lines
 * and the horizontal one pixels, and all conversions between points and positions depend on that.
 */
#include "app/PopupEditor.h"

#include "app/PopupEditorAccessible.h"
#include "model/EditKeys.h"
#include "model/PopupDocument.h"
#include "platform/KeyEvents.h"
#include "platform/TextCodec.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// Qt writes a line break as U+2029 between blocks and U+2028 inside one; other programs send CR
// LF or CR. Each becomes the popup's line break.
QString WithPlainLineBreaks(QString text) {
    // The pair has to go first: if single CRs were replaced before it, "a\r\nb" would end up with
    // two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar separator :
         {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(separator, QChar(u'\n'));
    return text;
}

} // namespace

PopupEditor::PopupEditor(Document& document, QWidget* parent)
    : QAbstractScrollArea(parent)
    , document_(document)
    , control_(document.Edit()) {
    // A static local is initialised once, so the factory is installed once however many editors
    // are made.
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(&PopupEditorAccessibleFactory);
        return true;
    }();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    editListening_ = document_.ListenEdits(
        [this](TextPosition at, std::string_view removed, std::string_view inserted) {
            AnnounceEdit(at, removed, inserted);
        });
    listening_ = document_.Listen([this](Document::Changes changes) { DocumentChanged(changes); });
    tripleClick_.setSingleShot(true);
    autoScroll_.setInterval(50);
    // Each tick selects to the last pointer position again. Beyond the edge that point lies on a
    // row out of view, so the caret goes there and the view scrolls after it; at the next tick the
    // same point means a row further on.
    connect(&autoScroll_, &QTimer::timeout, this, [this] { SelectTo(heldPoint_); });
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        // The area is two pixels wider on each side, so that a caret drawn on the cell's edge is
        // repainted whole.
        viewport()->update(CellRect(Caret()).adjusted(-2, 0, 2, 0));
    });
    UpdateMetrics();
}

void PopupEditor::UpdateMetrics() {
    const QFontMetricsF metrics(font());
    // The same column stays first in view when the cells change their width.
    const double firstColumn = horizontalScrollBar()->value() / advance_;
    // Both sizes are kept at 1 or more because other methods divide by them.
    advance_ = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    UpdateScrollBars();
    // This waits until UpdateScrollBars has set the new range, as the old maximum could cut the
    // value short. A value of 80 at 8 pixels a cell is column 10, which becomes 100 at 10 pixels a
    // cell.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(firstColumn * advance_)));
    viewport()->update();
}

// Counts whole rows only: a height of 100 with lines of 16 gives (100 - 4) / 16 = 6. A view too
// low for one row still counts as one, so paging always moves.
int PopupEditor::VisibleRows() const {
    return std::max(1, (viewport()->height() - Margin) / lineHeight_);
}

qreal PopupEditor::ColumnX(int column) const {
    return Margin + column * advance_ - horizontalScrollBar()->value();
}

std::string PopupEditor::AsPopupBytes(const QString& text) {
    // Line breaks are made plain before the code page check, because U+2028 and U+2029 are not in
    // Windows-1252 and would be reported as lost characters. The signal only reports; the
    // conversion goes on either way.
    const QString plain = WithPlainLineBreaks(text);
    if (Encoding() == TextEncoding::Windows1252 && !textcodec::FitsCodePage(plain))
        emit charactersReplaced();
    return NormalizeLineBreaks(textcodec::FromQString(plain, Encoding()));
}

void PopupEditor::AnnounceEdit(TextPosition at, std::string_view removed,
                               std::string_view inserted) {
    // Without a screen reader the texts are not converted at all, which matters for large edits.
    if (!QAccessible::isActive())
        return;
    const int offset = TextOffset(at);
    const QString gone = AsReadableText(removed);
    const QString came = AsReadableText(inserted);
    // The empty side decides the event: nothing removed is an insertion, nothing inserted a
    // removal, and text on both sides an update.
    if (gone.isEmpty()) {
        QAccessibleTextInsertEvent event(this, offset, came);
        QAccessible::updateAccessibility(&event);
    } else if (came.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, offset, gone);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, offset, gone, came);
        QAccessible::updateAccessibility(&event);
    }
}

void PopupEditor::DocumentChanged(Document::Changes changes) {
    // A new text shows from its start.
    if ((changes & Document::TextReplaced) != 0) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    // The range has to grow before the caret is followed. After a new line at the end, scrolling
    // to it would otherwise stop at the old maximum.
    if ((changes & Document::TextChanged) != 0)
        UpdateScrollBars();
    if ((changes & (Document::CaretMoved | Document::EncodingChanged)) != 0)
        FollowCaret();
}

QRect PopupEditor::CellRect(TextPosition at) const {
    const int top = Margin + (at.line - verticalScrollBar()->value()) * lineHeight_;
    const qreal x = ColumnX(control_.CellColumn(at));
    return QRect(static_cast<int>(std::floor(x)), top, static_cast<int>(std::ceil(advance_)),
                 lineHeight_);
}

TextPosition PopupEditor::PositionAt(QPoint point) const {
    return AtPoint(point, true);
}

TextPosition PopupEditor::CharacterAt(QPoint point) const {
    return AtPoint(point, false);
}

TextPosition PopupEditor::AtPoint(QPoint point, bool nearestEdge) const {
    // Rounding down, not towards zero, keeps points above the text on negative rows: y = -10 with
    // lines of 16 gives -14 / 16, so row -1. Selecting upwards past the edge needs this. AtCell
    // can therefore be handed a line before the first or after the last.
    const int row = static_cast<int>(std::floor((point.y() - Margin) / double(lineHeight_)));
    const double column =
        std::max((point.x() - Margin + horizontalScrollBar()->value()) / advance_, 0.0);
    // At column 2.6 the nearest edge is 3, where a caret belongs, while the character under the
    // point starts at 2.
    return control_.AtCell(verticalScrollBar()->value() + row,
                           static_cast<int>(nearestEdge ? std::round(column) : std::floor(column)));
}

void PopupEditor::UpdateScrollBars() {
    const int rows = VisibleRows();
    // The last page fills the view: 100 lines with 30 rows visible scroll to 70 at most.
    verticalScrollBar()->setRange(0, std::max(0, Text().LineCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // The caret may stand after the last character: one cell more than the longest line.
    const double width =
        2 * Margin + (static_cast<double>(Text().LongestLineLength()) + 1) * advance_;
    // A very long line can be wider than an int holds, so the width is worked out as a double and
    // capped before the cast.
    const double hidden = std::min(width - viewport()->width(), double(INT_MAX));
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(hidden))));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // As far per step, and so per notch of the wheel, as Qt's own text fields scroll.
    horizontalScrollBar()->setSingleStep(20);
}

void PopupEditor::EnsureCaretVisible() {
    const TextPosition caret = Caret();
    QScrollBar* rows = verticalScrollBar();
    if (caret.line < rows->value())
        rows->setValue(caret.line);
    else if (caret.line >= rows->value() + VisibleRows())
        rows->setValue(caret.line - VisibleRows() + 1);
    QScrollBar* columns = horizontalScrollBar();
    // Measured from the start of the text without the margin, as the scroll value is. The caret's
    // whole cell has to fit, not only its left edge.
    const double x = control_.CellColumn(caret) * advance_;
    const int width = viewport()->width() - 2 * Margin;
    if (x < columns->value())
        columns->setValue(static_cast<int>(std::floor(x)));
    else if (x + advance_ > columns->value() + width)
        columns->setValue(static_cast<int>(std::ceil(x + advance_ - width)));
}

// The caret shows at once after each move, so it never vanishes while it is being moved. The flash
// time covers a full cycle of on and off, hence the half; at zero or less the caret stays steady.
void PopupEditor::RestartBlink() {
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2);
    else
        blink_.stop();
}

void PopupEditor::FollowCaret() {
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    if (QAccessible::isActive()) {
        const int offset = TextOffset(Caret());
        // The event is sent once more after a selection ends, now with equal start and end, so
        // that a screen reader learns it is gone.
        if (HasSelection() || hadSelection_) {
            QAccessibleTextSelectionEvent selected(this, TextOffset(SelectionStart()),
                                                   TextOffset(SelectionEnd()));
            selected.setCursorPosition(offset);
            QAccessible::updateAccessibility(&selected);
        }
        QAccessibleTextCursorEvent moved(this, offset);
        QAccessible::updateAccessibility(&moved);
    }
    hadSelection_ = HasSelection();
}

void PopupEditor::InsertTyped(const QString& typed) {
    control_.Type(AsPopupBytes(typed));
}

void PopupEditor::undo() {
    control_.Undo();
}

void PopupEditor::redo() {
    control_.Redo();
}

QMimeData* PopupEditor::SelectionAsMime() const {
    // The caller must hand the new object on; the clipboard and QDrag both take ownership of what
    // they are given.
    auto* mime = new QMimeData;
    // Every byte has its own character, so the text carries the selection exactly, and other
    // programs read it as text.
    mime->setText(AsReadableText(Text().Text(SelectionStart(), SelectionEnd())));
    return mime;
}

void PopupEditor::copy() {
    // Without a selection the clipboard keeps what it has.
    if (HasSelection())
        QApplication::clipboard()->setMimeData(SelectionAsMime());
}

void PopupEditor::cut() {
    copy();
    control_.RemoveSelection();
}

void PopupEditor::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (mime != nullptr && mime->hasText())
        control_.Insert(AsPopupBytes(mime->text()));
}

// Fills the separate selection clipboard that a middle click pastes from, on platforms that have
// one. Selecting by dragging shares on release, not on every move, so the text is not converted
// again and again.
void PopupEditor::ShareSelection() {
    QClipboard* clipboard = QApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(SelectionAsMime(), QClipboard::Selection);
}

void PopupEditor::selectAll() {
    control_.SelectAll();
    ShareSelection();
}

void PopupEditor::clear() {
    document_.Clear();
}

namespace {

// Both the shortcut override and keyPressEvent decide through this function, so a key taken from
// the window's shortcuts is one the editor acts on.
editkeys::Action ActionOf(const QKeyEvent& event) {
    return editkeys::ActionFor(KeyPressOf(event));
}

} // namespace

bool PopupEditor::event(QEvent* event) {
    // The editor's own keys win over shortcuts of the window, as in any text field.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (ActionOf(*key).command != editkeys::Command::None) {
            // Accepting the override makes Qt deliver the key as an ordinary press instead of
            // running the shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void PopupEditor::keyPressEvent(QKeyEvent* event) {
    using editkeys::Command;
    const editkeys::Action action = ActionOf(*event);
    switch (action.command) {
    case Command::None:
        // An ignored key travels on to the parent widget.
        event->ignore();
        return;
    case Command::Type:
        InsertTyped(event->text());
        break;
    case Command::Copy:
        copy();
        break;
    case Command::Cut:
        cut();
        break;
    case Command::Paste:
        paste();
        break;
    case Command::SelectAll:
        selectAll();
        break;
    default:
        // A page key scrolls the view by a page, and the caret goes as far.
        if (action.command == Command::Move && (action.motion == editkeys::Motion::PageUp ||
                                                action.motion == editkeys::Motion::PageDown)) {
            const int rows =
                action.motion == editkeys::Motion::PageUp ? -VisibleRows() : VisibleRows();
            verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        }
        control_.Perform(action, VisibleRows());
        if (action.command == Command::Move && action.select)
            ShareSelection();
        break;
    }
    event->accept();
}

void PopupEditor::inputMethodEvent(QInputMethodEvent* event) {
    // A commit may replace text around the caret, counted in characters from it, or only remove
    // it, as input methods that correct what was typed do; the caret keeps its place after it.
    const int start = event->replacementStart();
    const int length = event->replacementLength();
    if (length > 0 || start != 0) {
        // The offset is taken before the edit, because selecting and inserting both move the
        // caret.
        const int caret = TextOffset(Caret());
        control_.Select(AtTextOffset(caret + start), AtTextOffset(caret + start + length));
        InsertTyped(event->commitString());
        const auto committed = static_cast<int>(event->commitString().size());
        // A replacement after the caret leaves it alone. Otherwise it shifts by the committed
        // length less the replaced characters that stood before it. With the caret at 10, start
        // -3, length 3 and a commit of 5 characters, it lands at 12; with start -2 and length 4,
        // only two of the four count and it lands at 13.
        const int kept = start > 0 ? caret : caret + committed - std::min(-start, length);
        control_.MoveCaret(AtTextOffset(kept), false);
    } else if (!event->commitString().isEmpty()) {
        InsertTyped(event->commitString());
    }
    // Text still being composed stays out of the document; it is kept here only to be painted.
    if (preedit_ != event->preeditString()) {
        preedit_ = event->preeditString();
        viewport()->update();
    }
    event->accept();
}

void PopupEditor::focusInEvent(QFocusEvent* event) {
    RestartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void PopupEditor::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void PopupEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        UpdateMetrics();
    QAbstractScrollArea::changeEvent(event);
}

void PopupEditor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both the visible rows and the hidden width depend on the viewport, so the ranges follow its
    // new size.
    UpdateScrollBars();
}

void PopupEditor::scrollContentsBy(int, int) {
    // The vertical distance comes in lines, not pixels, so it cannot shift the picture as it
    // stands; the view is painted afresh.
    viewport()->update();
}

void PopupEditor::SetModernCodes(bool modern) {
    modernCodes_ = modern;
    viewport()->update();
}

void PopupEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Selection);
        if (mime != nullptr && mime->hasText()) {
            // Moving the caret first drops any selection, so the text is inserted at the pointer
            // and does not replace what was selected.
            control_.MoveCaret(PositionAt(event->position().toPoint()), false);
            control_.Insert(AsPopupBytes(mime->text()));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    heldWord_.reset();
    // A click soon after a double-click at the same place selects the line with its break.
    if (tripleClick_.isActive() &&
        (event->position().toPoint() - tripleClickPoint_).manhattanLength() <
            QApplication::startDragDistance()) {
        tripleClick_.stop();
        // Returning before selecting_ is set keeps the whole line selected if the pointer then
        // moves with the button down.
        control_.SelectLine(CharacterAt(tripleClickPoint_).line);
        ShareSelection();
        return;
    }
    const TextPosition at = PositionAt(event->position().toPoint());
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    // A press inside the selection leaves it untouched until a move or the release shows whether
    // it is a drag or a click. The end is excluded: a press there starts a new selection.
    mayDrag_ = !extend && HasSelection() && SelectionStart() <= at && at < SelectionEnd();
    pressPoint_ = event->position().toPoint();
    if (mayDrag_)
        return;
    selecting_ = true;
    // With Shift the old anchor stays and only the caret end moves.
    control_.Select(extend ? control_.Anchor() : at, at);
}

void PopupEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (mayDrag_) {
        if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, since the drag takes over the mouse and the editor
            // may not see the release that would otherwise clear it.
            mayDrag_ = false;
            StartDrag();
        }
        return;
    }
    if (!selecting_ || (event->buttons() & Qt::LeftButton) == 0)
        return;
    // Kept for the timer, which has no event to read the pointer from.
    heldPoint_ = point;
    SelectTo(point);
    // Held beyond an edge, the pointer keeps the text scrolling, also while it stays still.
    if (viewport()->rect().contains(point))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start();
}

void PopupEditor::SelectTo(QPoint point) {
    // After a double-click the selection grows by whole words, from the word first selected.
    if (heldWord_)
        control_.SelectWordsTo(CharacterAt(point), *heldWord_);
    else
        control_.MoveCaret(PositionAt(point), true);
}

void PopupEditor::mouseReleaseEvent(QMouseEvent* event) {
    // The press was inside the selection and no drag came of it, so it counts as a plain click:
    // the caret goes there and the selection ends.
    if (mayDrag_)
        control_.MoveCaret(PositionAt(event->position().toPoint()), false);
    if (selecting_)
        ShareSelection();
    mayDrag_ = false;
    selecting_ = false;
    heldWord_.reset();
    autoScroll_.stop();
}

void PopupEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    control_.SelectWord(CharacterAt(event->position().toPoint()));
    ShareSelection();
    // The first word is remembered so that dragging either way from it keeps it selected. Qt sends
    // a double-click in place of the second press, so the selecting state has to be set here too.
    heldWord_ = {SelectionStart(), SelectionEnd()};
    selecting_ = true;
    tripleClickPoint_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval());
}

void PopupEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The enabled states are read once, as exec does not return until the menu closes.
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         auto action) {
        QAction* item = menu.addAction(text, this, action);
        item->setShortcut(key);
        item->setEnabled(enabled);
    };
    add(tr("&Undo"), QKeySequence::Undo, Text().CanUndo(), &PopupEditor::undo);
    add(tr("&Redo"), QKeySequence::Redo, Text().CanRedo(), &PopupEditor::redo);
    menu.addSeparator();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    add(tr("Cu&t"), QKeySequence::Cut, HasSelection(), &PopupEditor::cut);
    add(tr("&Copy"), QKeySequence::Copy, HasSelection(), &PopupEditor::copy);
    add(tr("&Paste"), QKeySequence::Paste, clip != nullptr && clip->hasText(), &PopupEditor::paste);
    add(tr("Delete"), QKeySequence::Delete, HasSelection(), [this] { control_.RemoveSelection(); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, HasText(), &PopupEditor::selectAll);
    menu.exec(event->globalPos());
}

void PopupEditor::StartDrag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(SelectionAsMime());
    // Reset before exec, because a drop on this editor runs dropEvent, which sets the flag, before
    // exec returns.
    droppedOnSelf_ = false;
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move to another program takes the text away; a move within the editor was done on drop.
    if (done == Qt::MoveAction && !droppedOnSelf_)
        control_.RemoveSelection();
}

void PopupEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void PopupEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText())
        return;
    // The caret does not move during a drag, so the place of the drop is kept apart from it and
    // each move asks for its own repaint.
    dropShown_ = true;
    dropAt_ = PositionAt(event->position().toPoint());
    viewport()->update();
    event->acceptProposedAction();
}

void PopupEditor::dragLeaveEvent(QDragLeaveEvent*) {
    dropShown_ = false;
    viewport()->update();
}

void PopupEditor::dropEvent(QDropEvent* event) {
    // A drop comes instead of a leave event, so the mark has to be cleared here as well.
    dropShown_ = false;
    if (!event->mimeData()->hasText())
        return;
    const std::string bytes = AsPopupBytes(event->mimeData()->text());
    TextPosition at = PositionAt(event->position().toPoint());
    const bool moved = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (moved) {
        // Set even when the drop changes nothing, or StartDrag would take the move for one to
        // another program and delete the text.
        droppedOnSelf_ = true;
        // Dropped on itself or at either of its edges, the text is already in place.
        if (SelectionStart() <= at && at <= SelectionEnd()) {
            event->acceptProposedAction();
            viewport()->update();
            return;
        }
        // The text leaves its place first; a drop after it moves back by its length.
        long long offset = Text().OffsetOf(at);
        // The place is kept as an offset because removing text can change lines and columns. With
        // 5 bytes selected from 10 to 15, a drop at 20 goes to 15, and one at 4 stays at 4.
        if (at > SelectionEnd())
            offset -= static_cast<long long>(bytes.size());
        control_.RemoveSelection();
        at = Text().PositionOf(offset);
    }
    control_.MoveCaret(at, false);
    // A move within the editor is one undo step, as a copy is.
    control_.Insert(bytes, moved ? EditorText::Edit::WithPrevious : EditorText::Edit::Single);
    // The dropped text ends up selected, from where it went in to the caret that now stands after
    // it.
    Select(at, Caret());
    event->acceptProposedAction();
}
