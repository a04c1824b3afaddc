#include "app/PopupEditor.h"

#include "app/CodeMarks.h"
#include "app/PopupEditorAccessible.h"
#include "console/BlockGlyphs.h"
#include "model/ControlCodes.h"
#include "model/EditKeys.h"
#include "model/ModernCodes.h"
#include "model/PopupDocument.h"
#include "model/Utf8.h"
#include "platform/Cp1252.h"
#include "platform/KeyEvents.h"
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

// Qt writes a line break as U+2029 between blocks and U+2028 inside one; other programs send CR
// LF or CR. Each becomes the popup's line break.
QString WithPlainLineBreaks(QString text) {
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
    connect(&autoScroll_, &QTimer::timeout, this, [this] { SelectTo(heldPoint_); });
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update(CellRect(Caret()).adjusted(-2, 0, 2, 0));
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
    if (Encoding() == TextEncoding::Windows1252 && !textcodec::FitsCodePage(plain))
        emit charactersReplaced();
    return NormalizeLineBreaks(textcodec::FromQString(plain, Encoding()));
}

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

void PopupEditor::DocumentChanged(Document::Changes changes) {
    // A new text shows from its start.
    if ((changes & Document::TextReplaced) != 0) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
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
    const int row = static_cast<int>(std::floor((point.y() - Margin) / double(lineHeight_)));
    const double column =
        std::max((point.x() - Margin + horizontalScrollBar()->value()) / advance_, 0.0);
    return control_.AtCell(verticalScrollBar()->value() + row,
                           static_cast<int>(nearestEdge ? std::round(column) : std::floor(column)));
}

void PopupEditor::UpdateScrollBars() {
    const int rows = VisibleRows();
    verticalScrollBar()->setRange(0, std::max(0, Text().LineCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // The caret may stand after the last character: one cell more than the longest line.
    const double width =
        2 * Margin + (static_cast<double>(Text().LongestLineLength()) + 1) * advance_;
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
    const double x = control_.CellColumn(caret) * advance_;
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

void PopupEditor::FollowCaret() {
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    if (QAccessible::isActive()) {
        const int offset = TextOffset(Caret());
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
    auto* mime = new QMimeData;
    // Every byte has its own character, so the text carries the selection exactly, and other
    // programs read it as text.
    mime->setText(AsReadableText(Text().Text(SelectionStart(), SelectionEnd())));
    return mime;
}

void PopupEditor::copy() {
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

editkeys::Action ActionOf(const QKeyEvent& event) {
    return editkeys::ActionFor(KeyPressOf(event));
}

} // namespace

bool PopupEditor::event(QEvent* event) {
    // The editor's own keys win over shortcuts of the window, as in any text field.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (ActionOf(*key).command != editkeys::Command::None) {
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
        const int caret = TextOffset(Caret());
        control_.Select(AtTextOffset(caret + start), AtTextOffset(caret + start + length));
        InsertTyped(event->commitString());
        const auto committed = static_cast<int>(event->commitString().size());
        const int kept = start > 0 ? caret : caret + committed - std::min(-start, length);
        control_.MoveCaret(AtTextOffset(kept), false);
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
        const TextPosition end =
            query == Qt::ImCursorPosition || anchor.line != caret.line ? caret : anchor;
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

// What an input method is composing stands at the caret, underlined, on the editor's background
// over the cells it takes, until it is committed.
void PopupEditor::PaintPreedit(QPainter& painter) {
    int cells = 0;
    for (const char32_t c : preedit_.toUcs4())
        cells += utf8::CellWidth(c);
    const QRect at = CellRect(Caret());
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

void PopupEditor::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QFont badgeFont = font();
    badgeFont.setBold(true);
    badgeFont.setPixelSize(std::max(8, lineHeight_ * 2 / 3));
    const codemarks::Style marks{font(), badgeFont, modernCodes_};
    const QPalette& colours = palette();
    const TextPosition selectionStart = SelectionStart();
    const TextPosition selectionEnd = SelectionEnd();

    const int firstLine = verticalScrollBar()->value();
    const int scrolled = horizontalScrollBar()->value();
    // Only the columns in view are read: a line of any length costs what fits in the window.
    const int firstColumn = std::max(0, static_cast<int>((scrolled - Margin) / advance_));
    const int columnsInView = static_cast<int>(viewport()->width() / advance_) + 2;
    for (int line = firstLine; line < Text().LineCount(); ++line) {
        const int top = Margin + (line - firstLine) * lineHeight_;
        if (top >= viewport()->height())
            break;
        if (LineMarked && LineMarked(line))
            painter.fillRect(QRect(0, top, Margin - 1, lineHeight_), QColor(176, 0, 0));
        LinePaint paint{painter, line, top, firstColumn, firstColumn + columnsInView, 0, 0, marks};
        if (HasSelection() && selectionStart.line <= line && line <= selectionEnd.line) {
            paint.selectedFrom = selectionStart.line == line ? selectionStart.column : 0;
            // A selected line break shows as one selected cell after the line.
            paint.selectedTo = selectionEnd.line == line
                                   ? selectionEnd.column
                                   : static_cast<int>(Text().Line(line).size()) + 1;
        }
        if (Encoding() == TextEncoding::Utf8)
            PaintCharacters(paint);
        else
            PaintBytes(paint);
    }

    if (!preedit_.isEmpty())
        PaintPreedit(painter);
    if ((hasFocus() && caretShown_) || dropShown_) {
        const QRect caret = CellRect(dropShown_ ? dropAt_ : Caret());
        painter.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()),
                         colours.text().color());
    }
}

// A Windows-1252 line, one cell a byte, drawn in runs of text between the marks of bytes
// without a glyph and the edges of the selection.
void PopupEditor::PaintBytes(const LinePaint& paint) {
    QPainter& painter = paint.painter;
    const QPalette& colours = palette();
    const std::string_view bytes = Text().Line(paint.line);
    const int length = static_cast<int>(bytes.size());
    const int first = std::min(paint.firstCell, length);
    const int last = std::min(paint.lastCell, length);
    const auto cell = [&](int from, int to) {
        return QRectF(ColumnX(from), paint.top, (to - from) * advance_, lineHeight_);
    };
    // Only the selected cells in view: a selected line may be millions of cells wide.
    const int shownFrom = std::max(paint.selectedFrom, first);
    const int shownTo = std::min(paint.selectedTo, paint.lastCell);
    if (shownFrom < shownTo)
        painter.fillRect(cell(shownFrom, shownTo), colours.highlight());

    // The digits and commas of each colour code in view lie on a band of the code's colour.
    if (modernCodes_) {
        for (int column = std::max(0, first - codemarks::LongestCode); column < last; ++column) {
            const char c = bytes[static_cast<std::size_t>(column)];
            if (c != codes::Color && c != moderncodes::HexColor)
                continue;
            const int code = static_cast<int>(ModernCodeLength(
                bytes.substr(static_cast<std::size_t>(column), codemarks::LongestCode)));
            if (code >= 2)
                codemarks::PaintBand(painter, c, cell(column + 1, column + code));
        }
    }
    const auto penFor = [&](int column) {
        return column >= paint.selectedFrom && column < paint.selectedTo
                   ? colours.highlightedText().color()
                   : colours.text().color();
    };
    const auto drawRun = [&](int from, int to) {
        if (to <= from)
            return;
        painter.setPen(penFor(from));
        painter.setFont(font());
        painter.drawText(QPointF(ColumnX(from), paint.top + ascent_),
                         cp1252::ToQString(bytes.substr(static_cast<std::size_t>(from),
                                                        static_cast<std::size_t>(to - from))));
    };
    int runStart = first;
    for (int column = first; column < last; ++column) {
        if (column > runStart && (column == paint.selectedFrom || column == paint.selectedTo)) {
            drawRun(runStart, column);
            runStart = column;
        }
        const char32_t character =
            cp1252::ToChar(static_cast<unsigned char>(bytes[static_cast<std::size_t>(column)]))
                .unicode();
        if (codemarks::HasGlyph(character))
            continue;
        drawRun(runStart, column);
        runStart = column + 1;
        codemarks::Paint(painter, cell(column, column + 1), character, penFor(column), paint.marks);
    }
    drawRun(runStart, last);
}

// A UTF-8 line, place by place: each character with what joins it (marks, emoji joined by U+200D,
// the second letter of a flag) goes into its
// own cell, so that a face that lacks a glyph, or draws it wider, never shifts the grid.
void PopupEditor::PaintCharacters(const LinePaint& paint) {
    QPainter& painter = paint.painter;
    const QPalette& colours = palette();
    const std::string_view bytes = Text().Line(paint.line);
    const auto cells = [&](int from, int width) {
        return QRectF(ColumnX(from), paint.top, width * advance_, lineHeight_);
    };
    const auto selected = [&](std::size_t b) {
        return static_cast<int>(b) >= paint.selectedFrom && static_cast<int>(b) < paint.selectedTo;
    };
    int cell = 0;
    std::size_t b = 0;
    if (LineCells* counted = control_.CountedCells(paint.line)) {
        // The walk starts near the view, early enough to meet a colour code whose digits reach it.
        // It starts where a place starts, so that it lays out the places the view shows.
        const LineCells::Point near = counted->Before(bytes, paint.firstCell);
        const LineCells::Point start = counted->BeforeColumn(
            bytes, near.column - std::min<std::size_t>(near.column, codemarks::LongestCode));
        b = start.column;
        cell = start.cell;
    }
    // The digits of the colour code last passed, which lie on its band; they are ASCII, one
    // cell each.
    std::size_t bandStart = 0;
    std::size_t bandEnd = 0;
    char bandCode = 0;
    while (b < bytes.size() && cell < paint.lastCell) {
        const std::size_t start = b;
        const auto first = static_cast<char>(bytes[start]);
        if (modernCodes_ && (first == codes::Color || first == moderncodes::HexColor)) {
            bandCode = first;
            bandStart = start;
            bandEnd = start + ModernCodeLength(bytes.substr(start, codemarks::LongestCode));
        }
        const utf8::Decoded d = utf8::DecodeAt(bytes, b);
        const std::size_t marksFrom = b + static_cast<std::size_t>(d.length);
        const utf8::Place place = utf8::PlaceAt(bytes, b);
        b = place.end;
        const int width = std::max(1, place.cells);
        const int at = cell;
        cell += width;
        if (cell <= paint.firstCell)
            continue;
        const QRectF box = cells(at, width);
        if (selected(start))
            painter.fillRect(box, colours.highlight());
        if (bandStart < start && start < bandEnd)
            codemarks::PaintBand(painter, bandCode, box);
        const QColor pen =
            selected(start) ? colours.highlightedText().color() : colours.text().color();
        if (codemarks::Paint(painter, box, d.character, pen, paint.marks) ||
            DrawBlockElement(painter, box, d.character, pen))
            continue;
        // The character with what joins it; only cells in view are read.
        QString shown = QString::fromUcs4(&d.character, 1);
        for (std::size_t m = marksFrom; m < b;) {
            const utf8::Decoded mark = utf8::DecodeAt(bytes, m);
            shown += QString::fromUcs4(&mark.character, 1);
            m += static_cast<std::size_t>(mark.length);
        }
        painter.setPen(pen);
        painter.setFont(font());
        painter.drawText(QPointF(box.left(), paint.top + ascent_), shown);
    }
    // A selected line break shows as one selected cell after the line.
    if (b == bytes.size() && paint.selectedTo > static_cast<int>(bytes.size()) &&
        cell < paint.lastCell)
        painter.fillRect(cells(cell, 1), colours.highlight());
}

void PopupEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Selection);
        if (mime != nullptr && mime->hasText()) {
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
        control_.SelectLine(CharacterAt(tripleClickPoint_).line);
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
    control_.Select(extend ? control_.Anchor() : at, at);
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
    // After a double-click the selection grows by whole words, from the word first selected.
    if (heldWord_)
        control_.SelectWordsTo(CharacterAt(point), *heldWord_);
    else
        control_.MoveCaret(PositionAt(point), true);
}

void PopupEditor::mouseReleaseEvent(QMouseEvent* event) {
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
    heldWord_ = {SelectionStart(), SelectionEnd()};
    selecting_ = true;
    tripleClickPoint_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval());
}

void PopupEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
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
        long long offset = Text().OffsetOf(at);
        if (at > SelectionEnd())
            offset -= static_cast<long long>(bytes.size());
        control_.RemoveSelection();
        at = Text().PositionOf(offset);
    }
    control_.MoveCaret(at, false);
    // A move within the editor is one undo step, as a copy is.
    control_.Insert(bytes, moved ? EditorText::Edit::WithPrevious : EditorText::Edit::Single);
    Select(at, Caret());
    event->acceptProposedAction();
}
