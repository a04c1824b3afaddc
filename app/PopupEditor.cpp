#include "app/PopupEditor.h"

#include "app/PopupEditorAccessible.h"
#include "console/BlockGlyphs.h"
#include "model/ControlCodes.h"
#include "model/ControlMark.h"
#include "model/ModernCodes.h"
#include "model/PopupDocument.h"
#include "model/Utf8.h"
#include "model/Words.h"
#include "platform/Cp1252.h"
#include "platform/TextCodec.h"
#include "preview/ModernScanner.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace {

// Room between the frame and the text, as Qt's own editors leave.
constexpr int Margin = 4;

struct CodeBadge {
    char code;
    QChar letter;
    QColor fill;
};

const CodeBadge Badges[] = {
    {codes::Bold, QChar('B'), QColor(40, 40, 40)},
    {codes::Color, QChar('K'), QColor(200, 30, 30)},
    {codes::Underline, QChar('U'), QColor(30, 70, 200)},
};

const CodeBadge ModernBadges[] = {
    {moderncodes::HexColor, QChar('H'), QColor(150, 40, 170)},
    {moderncodes::Reset, QChar('O'), QColor(110, 110, 110)},
    {moderncodes::Monospace, QChar('M'), QColor(0, 120, 120)},
    {moderncodes::Reverse, QChar('R'), QColor(200, 110, 0)},
    {moderncodes::Italic, QChar('I'), QColor(30, 140, 60)},
    {moderncodes::StrikeThrough, QChar('S'), QColor(140, 70, 30)},
};

const CodeBadge* BadgeFor(char c, bool modern) {
    for (const CodeBadge& badge : Badges) {
        if (badge.code == c)
            return &badge;
    }
    if (modern) {
        for (const CodeBadge& badge : ModernBadges) {
            if (badge.code == c)
                return &badge;
        }
    }
    return nullptr;
}

// The longest colour code: a hex colour with its background.
constexpr int LongestCode = 14;

// Characters that a face has no glyph of its own for: control characters, byte 127 and the C1
// controls (among them the bytes the code page leaves undefined), and the soft hyphen, which text
// engines hide. Each is drawn as a mark in its own cell so that each keeps exactly one column.
bool HasNoGlyph(char32_t c) {
    return c < 32 || controlmark::IsMarked(c) || c == 0xAD;
}

void PaintNoGlyph(QPainter& painter, const QRectF& box, char32_t c, const QColor& pen,
                  const QFont& font) {
    painter.setPen(pen);
    if (c == 0xAD) {
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("-"));
    } else {
        painter.drawRect(box.adjusted(1.5, 2.5, -1.5, -2.5));
    }
}

// Qt writes a line break as U+2029 between blocks and U+2028 inside one; other programs send CR
// LF or CR. Each becomes the popup's line break.
QString WithPlainLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar separator :
         {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(separator, QChar(u'\n'));
    return text;
}

bool BreaksTheLine(const QKeyEvent& event) {
    const QString typed = event.text();
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           typed.contains(QChar::ParagraphSeparator) || typed.contains(QChar::LineSeparator);
}

enum Motion {
    NoMotion,
    Left,
    Right,
    WordLeft,
    WordRight,
    LineStart,
    LineEnd,
    Up,
    Down,
    PageUp,
    PageDown,
    DocumentStart,
    DocumentEnd
};

} // namespace

// A key of the platform's standard set: either a motion of the caret, with or without the
// selection, or an action.
struct PopupEditor::KeyCommand {
    QKeySequence::StandardKey key;
    int motion;
    bool select;
    void (PopupEditor::*action)();
};

PopupEditor::PopupEditor(QWidget* parent)
    : QAbstractScrollArea(parent) {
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
    text_.Edited = [this](TextPosition at, std::string_view removed, std::string_view inserted) {
        AnnounceEdit(at, removed, inserted);
    };
    tripleClick_.setSingleShot(true);
    autoScroll_.setInterval(50);
    connect(&autoScroll_, &QTimer::timeout, this, [this] { SelectTo(heldPoint_); });
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update(CellRect(caret_).adjusted(-2, 0, 2, 0));
    });
    UpdateMetrics();
}

void PopupEditor::UpdateMetrics() {
    const QFontMetricsF metrics(font());
    // The same column stays first in view when the cells change their width.
    const double firstColumn = horizontalScrollBar()->value() / advance_;
    advance_ = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(firstColumn * advance_)));
    viewport()->update();
}

int PopupEditor::VisibleRows() const {
    return std::max(1, (viewport()->height() - Margin) / lineHeight_);
}

qreal PopupEditor::ColumnX(int column) const {
    return Margin + column * advance_ - horizontalScrollBar()->value();
}

std::string PopupEditor::AsPopupBytes(const QString& text) {
    const QString plain = WithPlainLineBreaks(text);
    if (encoding_ == TextEncoding::Windows1252 && !textcodec::FitsCodePage(plain))
        emit charactersReplaced();
    return NormalizeLineBreaks(textcodec::FromQString(plain, encoding_));
}

QString PopupEditor::AsReadableText(std::string_view bytes) const {
    QString text = textcodec::ToQString(bytes, encoding_);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

int PopupEditor::TextOffset(TextPosition at) const {
    int offset = 0;
    for (int line = 0; line < at.line; ++line)
        offset += static_cast<int>(AsReadableText(text_.Line(line)).size()) + 1;
    return offset +
           static_cast<int>(AsReadableText(std::string_view(text_.Line(at.line))
                                               .substr(0, static_cast<std::size_t>(at.column)))
                                .size());
}

TextPosition PopupEditor::AtTextOffset(int offset) const {
    int rest = std::max(offset, 0);
    for (int line = 0;; ++line) {
        const std::string_view bytes = text_.Line(line);
        const int length = static_cast<int>(AsReadableText(bytes).size());
        if (rest > length && line + 1 < text_.LineCount()) {
            rest -= length + 1;
            continue;
        }
        if (encoding_ == TextEncoding::Windows1252)
            return {line, std::min(rest, length)};
        std::size_t b = 0;
        while (b < bytes.size() && rest > 0) {
            const utf8::Decoded d = utf8::DecodeAt(bytes, b);
            rest -= d.valid && d.character >= 0x10000 ? 2 : 1;
            b += static_cast<std::size_t>(d.length);
        }
        return {line, static_cast<int>(b)};
    }
}

void PopupEditor::AnnounceEdit(TextPosition at, std::string_view removed,
                               std::string_view inserted) {
    if (!QAccessible::isActive())
        return;
    const int offset = TextOffset(at);
    const QString gone = AsReadableText(removed);
    const QString came = AsReadableText(inserted);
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

void PopupEditor::SetEncoding(TextEncoding encoding) {
    if (encoding == encoding_)
        return;
    encoding_ = encoding;
    cells_.clear();
    Select(anchor_, caret_);
    viewport()->update();
    emit encodingChanged();
}

void PopupEditor::SetKind(DocumentKind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    emit kindChanged();
}

LineCells* PopupEditor::CellsOf(int line) const {
    // A line this short is walked in a few microseconds.
    constexpr std::size_t Long = 4096;
    if (encoding_ == TextEncoding::Windows1252 || text_.Line(line).size() < Long)
        return nullptr;
    return &cells_[line];
}

void PopupEditor::ForgetChangedCells() {
    const std::optional<EditorText::Change> change = text_.TakeChange();
    if (!change)
        return;
    if (change->lines) {
        cells_.erase(cells_.lower_bound(change->line), cells_.end());
        return;
    }
    if (const auto counted = cells_.find(change->line); counted != cells_.end())
        counted->second.ForgetFrom(static_cast<std::size_t>(change->column));
}

int PopupEditor::CellColumn(TextPosition at) const {
    if (encoding_ == TextEncoding::Windows1252)
        return at.column;
    const std::string_view line = text_.Line(at.line);
    if (LineCells* counted = CellsOf(at.line))
        return counted->CellOf(line, static_cast<std::size_t>(at.column));
    int cells = 0;
    for (std::size_t b = 0; b < static_cast<std::size_t>(at.column) && b < line.size();) {
        const utf8::Decoded d = utf8::DecodeAt(line, b);
        cells += utf8::CellWidth(d.character);
        b += static_cast<std::size_t>(d.length);
    }
    return cells;
}

TextPosition PopupEditor::AtCell(int line, int cell) const {
    const TextPosition clamped = text_.Clamp({line, cell});
    if (encoding_ == TextEncoding::Windows1252 || clamped.line != line)
        return clamped;
    const std::string_view bytes = text_.Line(line);
    int cells = 0;
    std::size_t b = 0;
    if (LineCells* counted = CellsOf(line)) {
        const LineCells::Point from = counted->Before(bytes, cell);
        b = from.column;
        cells = from.cell;
    }
    while (b < bytes.size() && cells < cell) {
        const utf8::Decoded d = utf8::DecodeAt(bytes, b);
        cells += utf8::CellWidth(d.character);
        b += static_cast<std::size_t>(d.length);
    }
    // Marks that join a character stay with it.
    while (b < bytes.size() && utf8::CellWidth(utf8::DecodeAt(bytes, b).character) == 0)
        b += static_cast<std::size_t>(utf8::DecodeAt(bytes, b).length);
    return {line, static_cast<int>(b)};
}

TextPosition PopupEditor::Snapped(TextPosition at) const {
    if (encoding_ == TextEncoding::Windows1252)
        return at;
    return {at.line, static_cast<int>(utf8::BoundaryAtOrBefore(
                         text_.Line(at.line), static_cast<std::size_t>(at.column)))};
}

QRect PopupEditor::CellRect(TextPosition at) const {
    const int top = Margin + (at.line - verticalScrollBar()->value()) * lineHeight_;
    const qreal x = ColumnX(CellColumn(at));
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
    const int row = static_cast<int>(std::floor((point.y() - Margin) / double(lineHeight_)));
    const double column =
        std::max((point.x() - Margin + horizontalScrollBar()->value()) / advance_, 0.0);
    return AtCell(verticalScrollBar()->value() + row,
                  static_cast<int>(nearestEdge ? std::round(column) : std::floor(column)));
}

void PopupEditor::UpdateScrollBars() {
    const int rows = VisibleRows();
    verticalScrollBar()->setRange(0, std::max(0, text_.LineCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // The caret may stand after the last character: one cell more than the longest line.
    const double width =
        2 * Margin + (static_cast<double>(text_.LongestLineLength()) + 1) * advance_;
    const double hidden = std::min(width - viewport()->width(), double(INT_MAX));
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(hidden))));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // As far per step, and so per notch of the wheel, as Qt's own text fields scroll.
    horizontalScrollBar()->setSingleStep(20);
}

void PopupEditor::EnsureCaretVisible() {
    QScrollBar* rows = verticalScrollBar();
    if (caret_.line < rows->value())
        rows->setValue(caret_.line);
    else if (caret_.line >= rows->value() + VisibleRows())
        rows->setValue(caret_.line - VisibleRows() + 1);
    QScrollBar* columns = horizontalScrollBar();
    const double x = CellColumn(caret_) * advance_;
    const int width = viewport()->width() - 2 * Margin;
    if (x < columns->value())
        columns->setValue(static_cast<int>(std::floor(x)));
    else if (x + advance_ > columns->value() + width)
        columns->setValue(static_cast<int>(std::ceil(x + advance_ - width)));
}

void PopupEditor::RestartBlink() {
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2);
    else
        blink_.stop();
}

void PopupEditor::CaretMoved() {
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    emit cursorPositionChanged();
    if (QAccessible::isActive()) {
        const int offset = TextOffset(caret_);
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

void PopupEditor::TextEdited(TextPosition caret) {
    ForgetChangedCells();
    anchor_ = caret_ = caret;
    wantedColumn_ = CellColumn(caret);
    UpdateScrollBars();
    emit textChanged();
    CaretMoved();
}

void PopupEditor::Select(TextPosition anchor, TextPosition caret) {
    anchor_ = Snapped(text_.Clamp(anchor));
    caret_ = Snapped(text_.Clamp(caret));
    wantedColumn_ = CellColumn(caret_);
    CaretMoved();
}

void PopupEditor::MoveCaret(TextPosition to, bool keepAnchor) {
    caret_ = Snapped(text_.Clamp(to));
    if (!keepAnchor)
        anchor_ = caret_;
    CaretMoved();
}

void PopupEditor::Replace(TextPosition from, TextPosition to, std::string_view bytes) {
    from = text_.Clamp(from);
    to = text_.Clamp(to);
    TextEdited(text_.Replace(std::min(from, to), std::max(from, to), bytes));
}

void PopupEditor::SetAllText(std::string_view bytes) {
    text_.Reset(bytes);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    TextEdited({});
    emit textReplaced();
}

void PopupEditor::InsertBytes(std::string_view bytes, EditorText::Edit kind) {
    TextEdited(text_.Replace(SelectionStart(), SelectionEnd(), bytes, kind));
}

void PopupEditor::InsertTyped(const QString& typed) {
    InsertBytes(AsPopupBytes(typed), EditorText::Edit::Typing);
}

void PopupEditor::RemoveSelection() {
    if (HasSelection())
        InsertBytes({});
}

void PopupEditor::undo() {
    if (text_.CanUndo())
        TextEdited(text_.Undo());
}

void PopupEditor::redo() {
    if (text_.CanRedo())
        TextEdited(text_.Redo());
}

QMimeData* PopupEditor::SelectionAsMime() const {
    auto* mime = new QMimeData;
    // Every byte has its own character, so the text carries the selection exactly, and other
    // programs read it as text.
    mime->setText(AsReadableText(text_.Text(SelectionStart(), SelectionEnd())));
    return mime;
}

void PopupEditor::copy() {
    if (HasSelection())
        QApplication::clipboard()->setMimeData(SelectionAsMime());
}

void PopupEditor::cut() {
    copy();
    RemoveSelection();
}

void PopupEditor::paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (mime != nullptr && mime->hasText())
        InsertBytes(AsPopupBytes(mime->text()));
}

void PopupEditor::ShareSelection() {
    QClipboard* clipboard = QApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(SelectionAsMime(), QClipboard::Selection);
}

void PopupEditor::selectAll() {
    Select({}, text_.End());
    ShareSelection();
}

void PopupEditor::clear() {
    SetAllText({});
}

// Words end at spaces and punctuation, and a line's end is a word's edge of its own.
TextPosition PopupEditor::WordEdge(TextPosition at, int direction) const {
    const std::string& line = text_.Line(at.line);
    const auto column = static_cast<std::size_t>(at.column);
    if (direction < 0) {
        if (column == 0)
            return at.line == 0 ? at
                                : TextPosition{at.line - 1, int(text_.Line(at.line - 1).size())};
        return {at.line, static_cast<int>(words::PreviousStart(line, column, encoding_))};
    }
    if (column == line.size())
        return at.line + 1 == text_.LineCount() ? at : TextPosition{at.line + 1, 0};
    return {at.line, static_cast<int>(words::NextStart(line, column, encoding_))};
}

TextPosition PopupEditor::Moved(int motion) const {
    const TextPosition at = caret_;
    const int lineLength = static_cast<int>(text_.Line(at.line).size());
    switch (static_cast<Motion>(motion)) {
    case Left:
        if (at.column > 0 && encoding_ == TextEncoding::Utf8)
            return {at.line, static_cast<int>(utf8::PreviousCluster(
                                 text_.Line(at.line), static_cast<std::size_t>(at.column)))};
        if (at.column > 0)
            return {at.line, at.column - 1};
        return at.line > 0 ? TextPosition{at.line - 1, int(text_.Line(at.line - 1).size())} : at;
    case Right:
        if (at.column < lineLength && encoding_ == TextEncoding::Utf8)
            return {at.line, static_cast<int>(utf8::NextCluster(
                                 text_.Line(at.line), static_cast<std::size_t>(at.column)))};
        if (at.column < lineLength)
            return {at.line, at.column + 1};
        return at.line + 1 < text_.LineCount() ? TextPosition{at.line + 1, 0} : at;
    case WordLeft:
        return WordEdge(at, -1);
    case WordRight:
        return WordEdge(at, 1);
    case LineStart:
        return {at.line, 0};
    case LineEnd:
        return {at.line, lineLength};
    // On the first line Up, and on the last Down, leave the caret where it is.
    case Up:
        return at.line == 0 ? at : AtCell(at.line - 1, wantedColumn_);
    case Down:
        return at.line + 1 == text_.LineCount() ? at : AtCell(at.line + 1, wantedColumn_);
    case PageUp:
        return AtCell(std::max(at.line - VisibleRows(), 0), wantedColumn_);
    case PageDown:
        return AtCell(at.line + VisibleRows(), wantedColumn_);
    case DocumentStart:
        return {};
    case DocumentEnd:
        return text_.End();
    case NoMotion:
        break;
    }
    return at;
}

void PopupEditor::MoveBy(int motion, bool select) {
    const bool vertical = motion == Up || motion == Down || motion == PageUp || motion == PageDown;
    TextPosition to = Moved(motion);
    // A selection collapses to its edge in the direction of the arrow.
    if (!select && HasSelection() && (motion == Left || motion == Right))
        to = motion == Left ? SelectionStart() : SelectionEnd();
    if (motion == PageUp || motion == PageDown) {
        const int rows = motion == PageUp ? -VisibleRows() : VisibleRows();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
    }
    const int wanted = wantedColumn_;
    MoveCaret(to, select);
    wantedColumn_ = vertical ? wanted : CellColumn(caret_);
    if (select)
        ShareSelection();
}

// Deletes the selection, or else from the caret to `to`.
void PopupEditor::DeleteTowards(TextPosition to, EditorText::Edit kind) {
    if (!HasSelection())
        anchor_ = to;
    if (HasSelection())
        InsertBytes({}, kind);
}

// Backspace takes one character back, a mark apart from its letter, so that a wrong accent goes
// alone; Delete takes the character after the caret with its marks, as the caret steps over it.
void PopupEditor::DeleteBackward() {
    const TextPosition before =
        caret_.column > 0 ? Snapped({caret_.line, caret_.column - 1}) : Moved(Left);
    DeleteTowards(before, EditorText::Edit::Erasing);
}

void PopupEditor::DeleteForward() {
    DeleteTowards(Moved(Right), EditorText::Edit::Erasing);
}

void PopupEditor::DeleteWordBackward() {
    DeleteTowards(Moved(WordLeft), EditorText::Edit::Single);
}

void PopupEditor::DeleteWordForward() {
    DeleteTowards(Moved(WordRight), EditorText::Edit::Single);
}

void PopupEditor::BreakLine() {
    InsertBytes("\r\n");
}

const PopupEditor::KeyCommand* PopupEditor::CommandFor(const QKeyEvent& event) const {
    using K = QKeySequence;
    static const KeyCommand commands[] = {
        {K::MoveToNextChar, Right, false, nullptr},
        {K::MoveToPreviousChar, Left, false, nullptr},
        {K::MoveToNextWord, WordRight, false, nullptr},
        {K::MoveToPreviousWord, WordLeft, false, nullptr},
        {K::MoveToNextLine, Down, false, nullptr},
        {K::MoveToPreviousLine, Up, false, nullptr},
        {K::MoveToNextPage, PageDown, false, nullptr},
        {K::MoveToPreviousPage, PageUp, false, nullptr},
        {K::MoveToStartOfLine, LineStart, false, nullptr},
        {K::MoveToEndOfLine, LineEnd, false, nullptr},
        {K::MoveToStartOfBlock, LineStart, false, nullptr},
        {K::MoveToEndOfBlock, LineEnd, false, nullptr},
        {K::MoveToStartOfDocument, DocumentStart, false, nullptr},
        {K::MoveToEndOfDocument, DocumentEnd, false, nullptr},
        {K::SelectNextChar, Right, true, nullptr},
        {K::SelectPreviousChar, Left, true, nullptr},
        {K::SelectNextWord, WordRight, true, nullptr},
        {K::SelectPreviousWord, WordLeft, true, nullptr},
        {K::SelectNextLine, Down, true, nullptr},
        {K::SelectPreviousLine, Up, true, nullptr},
        {K::SelectNextPage, PageDown, true, nullptr},
        {K::SelectPreviousPage, PageUp, true, nullptr},
        {K::SelectStartOfLine, LineStart, true, nullptr},
        {K::SelectEndOfLine, LineEnd, true, nullptr},
        {K::SelectStartOfBlock, LineStart, true, nullptr},
        {K::SelectEndOfBlock, LineEnd, true, nullptr},
        {K::SelectStartOfDocument, DocumentStart, true, nullptr},
        {K::SelectEndOfDocument, DocumentEnd, true, nullptr},
        {K::SelectAll, NoMotion, false, &PopupEditor::selectAll},
        {K::Undo, NoMotion, false, &PopupEditor::undo},
        {K::Redo, NoMotion, false, &PopupEditor::redo},
        {K::Copy, NoMotion, false, &PopupEditor::copy},
        {K::Cut, NoMotion, false, &PopupEditor::cut},
        {K::Paste, NoMotion, false, &PopupEditor::paste},
        {K::Backspace, NoMotion, false, &PopupEditor::DeleteBackward},
        {K::Delete, NoMotion, false, &PopupEditor::DeleteForward},
        {K::DeleteStartOfWord, NoMotion, false, &PopupEditor::DeleteWordBackward},
        {K::DeleteEndOfWord, NoMotion, false, &PopupEditor::DeleteWordForward},
    };
    for (const KeyCommand& command : commands) {
        if (event.matches(command.key))
            return &command;
    }
    // Shift+Backspace deletes as Backspace does.
    static const KeyCommand backspace = {K::Backspace, NoMotion, false,
                                         &PopupEditor::DeleteBackward};
    if (event.key() == Qt::Key_Backspace && (event.modifiers() & ~Qt::ShiftModifier) == 0)
        return &backspace;
    // Shift+Enter would put a line separator inside the line, which no popup can hold: every
    // key that breaks a line inserts CR LF.
    static const KeyCommand lineBreak = {K::InsertParagraphSeparator, NoMotion, false,
                                         &PopupEditor::BreakLine};
    if (BreaksTheLine(event))
        return &lineBreak;
    return nullptr;
}

namespace {

// Text that a key types: what Qt gives without Ctrl or Alt. Tab is not text here: it moves the
// focus on, so that keyboard users can leave the editor.
bool TypesText(const QKeyEvent& event) {
    const QString typed = event.text();
    if (typed.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    return typed.front().isPrint();
}

} // namespace

bool PopupEditor::event(QEvent* event) {
    // The editor's own keys win over shortcuts of the window, as in any text field.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (CommandFor(*key) != nullptr || TypesText(*key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void PopupEditor::keyPressEvent(QKeyEvent* event) {
    if (const KeyCommand* command = CommandFor(*event)) {
        if (command->action != nullptr)
            (this->*command->action)();
        else
            MoveBy(command->motion, command->select);
    } else if (TypesText(*event)) {
        InsertTyped(event->text());
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void PopupEditor::inputMethodEvent(QInputMethodEvent* event) {
    // A commit may replace text around the caret, counted in characters from it, or only remove
    // it, as input methods that correct what was typed do; the caret keeps its place after it.
    const int start = event->replacementStart();
    const int length = event->replacementLength();
    if (length > 0 || start != 0) {
        const int caret = TextOffset(caret_);
        anchor_ = AtTextOffset(caret + start);
        caret_ = AtTextOffset(caret + start + length);
        InsertTyped(event->commitString());
        const auto committed = static_cast<int>(event->commitString().size());
        const int kept = start > 0 ? caret : caret + committed - std::min(-start, length);
        MoveCaret(AtTextOffset(kept), false);
    } else if (!event->commitString().isEmpty()) {
        InsertTyped(event->commitString());
    }
    if (preedit_ != event->preeditString()) {
        preedit_ = event->preeditString();
        viewport()->update();
    }
    event->accept();
}

QVariant PopupEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(CellRect(caret_).topLeft() + viewport()->pos(), QSize(1, lineHeight_));
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    // The text around the caret is its line, as far as input methods look: a line of art may be
    // megabytes long.
    case Qt::ImSurroundingText:
        return AsReadableText(
            std::string_view(text_.Line(caret_.line))
                .substr(static_cast<std::size_t>(SurroundingStart()),
                        static_cast<std::size_t>(SurroundingEnd() - SurroundingStart())));
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        const TextPosition end =
            query == Qt::ImCursorPosition || anchor_.line != caret_.line ? caret_ : anchor_;
        const int column = std::clamp(end.column, SurroundingStart(), SurroundingEnd());
        return static_cast<int>(
            AsReadableText(std::string_view(text_.Line(caret_.line))
                               .substr(static_cast<std::size_t>(SurroundingStart()),
                                       static_cast<std::size_t>(column - SurroundingStart())))
                .size());
    }
    case Qt::ImCurrentSelection:
        return AsReadableText(text_.Text(SelectionStart(), SelectionEnd()));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

int PopupEditor::SurroundingStart() const {
    const auto column = static_cast<std::size_t>(caret_.column);
    return static_cast<int>(
        Snapped({caret_.line, static_cast<int>(column - std::min(column, SurroundingReach))})
            .column);
}

int PopupEditor::SurroundingEnd() const {
    const std::string_view line = text_.Line(caret_.line);
    const std::size_t end =
        std::min(line.size(), static_cast<std::size_t>(caret_.column) + SurroundingReach);
    return Snapped({caret_.line, static_cast<int>(end)}).column;
}

// What an input method is composing stands at the caret, underlined, on the editor's background
// over the cells it takes, until it is committed.
void PopupEditor::PaintPreedit(QPainter& painter) {
    int cells = 0;
    for (const char32_t c : preedit_.toUcs4())
        cells += utf8::CellWidth(c);
    const QRect at = CellRect(caret_);
    const QRectF box(at.left(), at.top(), cells * advance_, lineHeight_);
    painter.fillRect(box, palette().base());
    painter.setPen(palette().text().color());
    painter.setFont(font());
    painter.drawText(QPointF(box.left(), box.top() + ascent_), preedit_);
    painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1),
                     palette().text().color());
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
    UpdateScrollBars();
}

void PopupEditor::scrollContentsBy(int, int) {
    viewport()->update();
}

void PopupEditor::SetModernCodes(bool modern) {
    modernCodes_ = modern;
    viewport()->update();
}

// The digits and commas of each colour code in view lie on a band of the code's colour, under
// the text, with a line along their foot.
void PopupEditor::PaintCodeBands(QPainter& painter, const std::string& bytes, int first, int last,
                                 const std::function<QRectF(int, int)>& cell) const {
    for (int column = std::max(0, first - LongestCode); column < last; ++column) {
        const char c = bytes[static_cast<std::size_t>(column)];
        if (c != codes::Color && c != moderncodes::HexColor)
            continue;
        const int length = static_cast<int>(ModernCodeLength(
            std::string_view(bytes).substr(static_cast<std::size_t>(column), LongestCode)));
        if (length < 2)
            continue;
        PaintCodeBand(painter, c, cell(column + 1, column + length));
    }
}

void PopupEditor::PaintCodeBand(QPainter& painter, char code, const QRectF& band) {
    const QColor fill = BadgeFor(code, true)->fill;
    QColor tint = fill;
    tint.setAlpha(48);
    painter.fillRect(band, tint);
    painter.fillRect(QRectF(band.left(), band.bottom() - 2, band.width(), 2), fill);
}

void PopupEditor::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QFont badgeFont = font();
    badgeFont.setBold(true);
    badgeFont.setPixelSize(std::max(8, lineHeight_ * 2 / 3));
    const QPalette& colours = palette();
    const TextPosition selectionStart = SelectionStart();
    const TextPosition selectionEnd = SelectionEnd();

    const int firstLine = verticalScrollBar()->value();
    const int scrolled = horizontalScrollBar()->value();
    // Only the columns in view are read: a line of any length costs what fits in the window.
    const int firstColumn = std::max(0, static_cast<int>((scrolled - Margin) / advance_));
    const int columnsInView = static_cast<int>(viewport()->width() / advance_) + 2;
    for (int line = firstLine; line < text_.LineCount(); ++line) {
        const int top = Margin + (line - firstLine) * lineHeight_;
        if (top >= viewport()->height())
            break;
        const std::string& bytes = text_.Line(line);
        if (LineMarked && LineMarked(line))
            painter.fillRect(QRect(0, top, Margin - 1, lineHeight_), QColor(176, 0, 0));
        const int length = static_cast<int>(bytes.size());
        const int first = std::min(firstColumn, length);
        const int last = std::min(firstColumn + columnsInView, length);

        int selectedFrom = 0;
        int selectedTo = 0;
        if (HasSelection() && selectionStart.line <= line && line <= selectionEnd.line) {
            selectedFrom = selectionStart.line == line ? selectionStart.column : 0;
            // A selected line break shows as one selected cell after the line.
            selectedTo = selectionEnd.line == line ? selectionEnd.column : length + 1;
        }
        if (encoding_ == TextEncoding::Utf8) {
            PaintCharacters(painter, line, top, firstColumn, firstColumn + columnsInView,
                            selectedFrom, selectedTo, badgeFont);
            continue;
        }
        const auto cell = [&](int from, int to) {
            return QRectF(ColumnX(from), top, (to - from) * advance_, lineHeight_);
        };
        // Only the selected cells in view: a selected line may be millions of cells wide.
        const int shownFrom = std::max(selectedFrom, first);
        const int shownTo = std::min(selectedTo, firstColumn + columnsInView);
        if (shownFrom < shownTo)
            painter.fillRect(cell(shownFrom, shownTo), colours.highlight());

        if (modernCodes_)
            PaintCodeBands(painter, bytes, first, last, cell);
        const auto penFor = [&](int column) {
            return column >= selectedFrom && column < selectedTo ? colours.highlightedText().color()
                                                                 : colours.text().color();
        };
        const auto drawRun = [&](int from, int to) {
            if (to <= from)
                return;
            painter.setPen(penFor(from));
            painter.setFont(font());
            painter.drawText(
                QPointF(ColumnX(from), top + ascent_),
                cp1252::ToQString(std::string_view(bytes).substr(
                    static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))));
        };
        // Runs of text end at a byte without a glyph and where the selection starts or ends.
        int runStart = first;
        for (int column = first; column < last; ++column) {
            if (column > runStart && (column == selectedFrom || column == selectedTo)) {
                drawRun(runStart, column);
                runStart = column;
            }
            const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(column)]);
            const char32_t character = cp1252::ToChar(byte).unicode();
            if (!HasNoGlyph(character))
                continue;
            drawRun(runStart, column);
            runStart = column + 1;
            const QRectF box = cell(column, column + 1);
            if (const CodeBadge* badge = BadgeFor(static_cast<char>(byte), modernCodes_)) {
                painter.fillRect(box.adjusted(0, 1, 0, -1), badge->fill);
                painter.setPen(Qt::white);
                painter.setFont(badgeFont);
                painter.drawText(box, Qt::AlignCenter, QString(badge->letter));
            } else {
                PaintNoGlyph(painter, box, character, penFor(column), font());
            }
        }
        drawRun(runStart, last);
    }

    if (!preedit_.isEmpty())
        PaintPreedit(painter);
    if ((hasFocus() && caretShown_) || dropShown_) {
        const QRect caret = CellRect(dropShown_ ? dropAt_ : caret_);
        painter.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()),
                         colours.text().color());
    }
}

// A UTF-8 line, character by character: each character with the marks that join it goes into its
// own cell, so that a face that lacks a glyph, or draws it wider, never shifts the grid.
void PopupEditor::PaintCharacters(QPainter& painter, int line, int top, int firstCell, int lastCell,
                                  int selectedFrom, int selectedTo, const QFont& badgeFont) {
    const QPalette& colours = palette();
    const std::string_view bytes = text_.Line(line);
    const auto cells = [&](int from, int width) {
        return QRectF(ColumnX(from), top, width * advance_, lineHeight_);
    };
    const auto selected = [&](std::size_t b) {
        return static_cast<int>(b) >= selectedFrom && static_cast<int>(b) < selectedTo;
    };
    int cell = 0;
    std::size_t b = 0;
    if (LineCells* counted = CellsOf(line)) {
        // The walk starts near the view, early enough to meet a colour code whose digits reach it.
        const LineCells::Point near = counted->Before(bytes, firstCell);
        b = utf8::BoundaryAtOrBefore(bytes,
                                     near.column - std::min<std::size_t>(near.column, LongestCode));
        cell = counted->CellOf(bytes, b);
    }
    // The digits of the colour code last passed, which lie on its band; they are ASCII, one
    // cell each.
    std::size_t bandStart = 0;
    std::size_t bandEnd = 0;
    char bandCode = 0;
    while (b < bytes.size() && cell < lastCell) {
        const std::size_t start = b;
        const auto first = static_cast<char>(bytes[start]);
        if (modernCodes_ && (first == codes::Color || first == moderncodes::HexColor)) {
            bandCode = first;
            bandStart = start;
            bandEnd = start + ModernCodeLength(bytes.substr(start, LongestCode));
        }
        const utf8::Decoded d = utf8::DecodeAt(bytes, b);
        b += static_cast<std::size_t>(d.length);
        const std::size_t marksFrom = b;
        while (b < bytes.size()) {
            const utf8::Decoded mark = utf8::DecodeAt(bytes, b);
            if (utf8::CellWidth(mark.character) != 0)
                break;
            b += static_cast<std::size_t>(mark.length);
        }
        const int width = std::max(1, utf8::CellWidth(d.character));
        const int at = cell;
        cell += width;
        if (cell <= firstCell)
            continue;
        const QRectF box = cells(at, width);
        if (selected(start))
            painter.fillRect(box, colours.highlight());
        if (bandStart < start && start < bandEnd)
            PaintCodeBand(painter, bandCode, box);
        const QColor pen =
            selected(start) ? colours.highlightedText().color() : colours.text().color();
        const auto byte = static_cast<unsigned char>(bytes[start]);
        if (const CodeBadge* badge = BadgeFor(static_cast<char>(byte), modernCodes_)) {
            painter.fillRect(box.adjusted(0, 1, 0, -1), badge->fill);
            painter.setPen(Qt::white);
            painter.setFont(badgeFont);
            painter.drawText(box, Qt::AlignCenter, QString(badge->letter));
        } else if (HasNoGlyph(d.character)) {
            PaintNoGlyph(painter, box, d.character, pen, font());
        } else if (!DrawBlockElement(painter, box, d.character, pen)) {
            // The character with the marks that join it; only cells in view are read.
            QString shown = QString::fromUcs4(&d.character, 1);
            for (std::size_t m = marksFrom; m < b;) {
                const utf8::Decoded mark = utf8::DecodeAt(bytes, m);
                shown += QString::fromUcs4(&mark.character, 1);
                m += static_cast<std::size_t>(mark.length);
            }
            painter.setPen(pen);
            painter.setFont(font());
            painter.drawText(QPointF(box.left(), top + ascent_), shown);
        }
    }
    // A selected line break shows as one selected cell after the line.
    if (b == bytes.size() && selectedTo > static_cast<int>(bytes.size()) && cell < lastCell)
        painter.fillRect(cells(cell, 1), colours.highlight());
}

void PopupEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Selection);
        if (mime != nullptr && mime->hasText()) {
            MoveCaret(PositionAt(event->position().toPoint()), false);
            InsertBytes(AsPopupBytes(mime->text()));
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
        const int line = CharacterAt(tripleClickPoint_).line;
        Select({line, 0}, line + 1 < text_.LineCount()
                              ? TextPosition{line + 1, 0}
                              : TextPosition{line, static_cast<int>(text_.Line(line).size())});
        ShareSelection();
        return;
    }
    const TextPosition at = PositionAt(event->position().toPoint());
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    mayDrag_ = !extend && HasSelection() && SelectionStart() <= at && at < SelectionEnd();
    pressPoint_ = event->position().toPoint();
    if (mayDrag_)
        return;
    selecting_ = true;
    MoveCaret(at, extend);
    wantedColumn_ = CellColumn(caret_);
}

void PopupEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (mayDrag_) {
        if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            mayDrag_ = false;
            StartDrag();
        }
        return;
    }
    if (!selecting_ || (event->buttons() & Qt::LeftButton) == 0)
        return;
    heldPoint_ = point;
    SelectTo(point);
    // Held beyond an edge, the pointer keeps the text scrolling, also while it stays still.
    if (viewport()->rect().contains(point))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start();
}

void PopupEditor::SelectTo(QPoint point) {
    if (!heldWord_) {
        MoveCaret(PositionAt(point), true);
        return;
    }
    // After a double-click the selection grows by whole words, from the word first selected.
    const TextPosition at = CharacterAt(point);
    const words::Span word =
        words::Around(text_.Line(at.line), static_cast<std::size_t>(at.column), encoding_);
    const TextPosition wordStart{at.line, static_cast<int>(word.from)};
    const bool before = wordStart < heldWord_->first;
    anchor_ = before ? heldWord_->second : heldWord_->first;
    MoveCaret(before ? wordStart : TextPosition{at.line, static_cast<int>(word.to)}, true);
}

void PopupEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (mayDrag_)
        MoveCaret(PositionAt(event->position().toPoint()), false);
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
    const TextPosition at = CharacterAt(event->position().toPoint());
    const words::Span word =
        words::Around(text_.Line(at.line), static_cast<std::size_t>(at.column), encoding_);
    Select({at.line, static_cast<int>(word.from)}, {at.line, static_cast<int>(word.to)});
    ShareSelection();
    heldWord_ = {anchor_, caret_};
    selecting_ = true;
    tripleClickPoint_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval());
}

void PopupEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         void (PopupEditor::*action)()) {
        QAction* item = menu.addAction(text, this, action);
        item->setShortcut(key);
        item->setEnabled(enabled);
    };
    add(tr("&Undo"), QKeySequence::Undo, text_.CanUndo(), &PopupEditor::undo);
    add(tr("&Redo"), QKeySequence::Redo, text_.CanRedo(), &PopupEditor::redo);
    menu.addSeparator();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    add(tr("Cu&t"), QKeySequence::Cut, HasSelection(), &PopupEditor::cut);
    add(tr("&Copy"), QKeySequence::Copy, HasSelection(), &PopupEditor::copy);
    add(tr("&Paste"), QKeySequence::Paste, clip != nullptr && clip->hasText(), &PopupEditor::paste);
    add(tr("Delete"), QKeySequence::Delete, HasSelection(), &PopupEditor::RemoveSelection);
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, HasText(), &PopupEditor::selectAll);
    menu.exec(event->globalPos());
}

void PopupEditor::StartDrag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(SelectionAsMime());
    droppedOnSelf_ = false;
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move to another program takes the text away; a move within the editor was done on drop.
    if (done == Qt::MoveAction && !droppedOnSelf_)
        RemoveSelection();
}

void PopupEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void PopupEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText())
        return;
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
    dropShown_ = false;
    if (!event->mimeData()->hasText())
        return;
    const std::string bytes = AsPopupBytes(event->mimeData()->text());
    TextPosition at = PositionAt(event->position().toPoint());
    const bool moved = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (moved) {
        droppedOnSelf_ = true;
        if (SelectionStart() <= at && at <= SelectionEnd()) {
            event->acceptProposedAction();
            viewport()->update();
            return;
        }
        // The text leaves its place first; a drop after it moves back by its length.
        long long offset = text_.OffsetOf(at);
        if (at > SelectionEnd())
            offset -= static_cast<long long>(bytes.size());
        RemoveSelection();
        at = text_.PositionOf(offset);
    }
    MoveCaret(at, false);
    // A move within the editor is one undo step, as a copy is.
    InsertBytes(bytes, moved ? EditorText::Edit::WithPrevious : EditorText::Edit::Single);
    Select(at, caret_);
    event->acceptProposedAction();
}
