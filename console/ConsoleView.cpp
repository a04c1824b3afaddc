/*
 * Turns changes of the grid into repaint requests and paints the viewport. Under lazy writing,
 * changed cells gather in damage_ and one posted UM_SYNCWINDOW event leads through HandleEvent to
 * SyncWindow, which first settles the scrolling and then requests one rectangle; otherwise the
 * request goes out directly. Damage is kept in grid cells and becomes pixels only when requested.
 * Paint works in grid pixels, with the painter shifted by the view position, and draws the caret
 * last.
 */
#include "console/ConsoleView.h"

#include "console/Console.h"
#include "platform/ColorRef.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>

QString ConsoleView::VisibleText() const {
    const ViewScroll& view = console_.scroll_.View();
    const Screen& screen = console_.Cells();
    QStringList lines;
    const int lastRow = std::min(console_.Rows(), std::max(view.Row(), 0) + view.VisibleRows());
    const int lastCol = std::min(console_.Cols(), view.Col() + view.VisibleCols());
    for (int r = std::max(view.Row(), 0); r < lastRow; ++r) {
        QString row;
        for (int c = view.Col(); c < lastCol; ++c) {
            const char32_t ch = screen.CharAt(c, r);
            // The second half of a wide character holds no text of its own; its first half has
            // already added the character.
            if (ch == Screen::WideTail)
                continue;
            row += QString::fromUcs4(&ch, 1);
            if (const std::u32string* marks = screen.MarksAt(c, r))
                row += QString::fromStdU32String(*marks);
        }
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        // A blank row still adds an empty line, so line n of the result stays visible row n.
        lines << row;
    }
    return lines.join(QLatin1Char('\n'));
}

void ConsoleView::InvalidateCells(int row, int from, int to) {
    if (!console_.HasWindow() || to <= from)
        return;
    if (!console_.Options().Has(coLazyWrite)) {
        const ViewScroll& view = console_.scroll_.View();
        const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
        // The repaint happens before this returns. With the view at column 4, row 2 and cells of 8
        // by 16, columns 10 to 12 of row 5 start at x 48, y 48 and span 16 pixels plus the
        // overhang.
        console_.viewport()->repaint(
            QRect((from - view.Col()) * cellWidth, (row - view.Row()) * cellHeight,
                  (to - from) * cellWidth + console_.Overhang(), cellHeight));
        return;
    }
    // Asking the toolkit once per write costs more than the write itself; the spans are
    // collected in grid cells and handed over together when the event loop next runs.
    if (damage_.Add(row, from, to))
        RequestSync();
}

void ConsoleView::InvalidateRows(int from, int to) {
    if (!console_.HasWindow() || to <= from)
        return;
    const int cols = console_.Cols();
    if (!console_.Options().Has(coLazyWrite)) {
        const ViewScroll& view = console_.scroll_.View();
        const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
        console_.viewport()->update(QRect(-view.Col() * cellWidth, (from - view.Row()) * cellHeight,
                                          cols * cellWidth + console_.Overhang(),
                                          (to - from) * cellHeight));
        return;
    }
    if (damage_.Add(from, 0, cols))
        RequestSync();
    // The damage is a single box, so its first and last rows are enough: for rows [3, 7), adding 3
    // and 6 covers those between.
    damage_.Add(to - 1, 0, cols);
}

void ConsoleView::RequestSync() {
    if (syncQueued_)
        return;
    syncQueued_ = true;
    // The event must come from new, since Qt's queue takes ownership and deletes it.
    QCoreApplication::postEvent(&console_, new QEvent(TConsole::UM_SYNCWINDOW));
}

bool ConsoleView::HandleEvent(const QEvent& event) {
    if (event.type() != TConsole::UM_SYNCWINDOW)
        return false;
    // Cleared before the work, so a request made during SyncWindow posts a fresh event instead of
    // being lost.
    syncQueued_ = false;
    SyncWindow();
    return true;
}

void ConsoleView::SyncWindow() {
    console_.scroll_.CatchUpBars();
    console_.scroll_.MovePixels();
    if (damage_.Empty())
        return;
    const ViewScroll& view = console_.scroll_.View();
    const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
    // Rows can be negative after the ring turned: a box over rows 1 to 3, scrolled up by 2,
    // becomes -1 to 1 and is requested from row 0. If even its last row is above 0, nothing is
    // left to repaint.
    const int top = std::max(damage_.RowFrom(), 0);
    if (damage_.RowTo() >= top) {
        // A QRect built from two points includes both corners, hence the - 1 on the right and
        // bottom.
        console_.viewport()->update(QRect(
            QPoint((damage_.ColFrom() - view.Col()) * cellWidth, (top - view.Row()) * cellHeight),
            QPoint((damage_.ColTo() - view.Col()) * cellWidth + console_.Overhang() - 1,
                   (damage_.RowTo() + 1 - view.Row()) * cellHeight - 1)));
    }
    damage_.Reset();
}

// ---- caret

void ConsoleView::PlaceCaret() {
    if (!console_.HasWindow())
        return;
    // Only the flag changes here; the caret appears when Paint next runs.
    caretShown_ = true;
    console_.viewport()->update();
}

void ConsoleView::DropCaret() {
    caretShown_ = false;
    console_.viewport()->update();
}

void ConsoleView::PaintCaret(QPainter& painter) const {
    if (!caretShown_)
        return;
    const int cellWidth = console_.CellWidth();
    // These are grid pixels, not viewport pixels, so the painter must still carry the shift set in
    // Paint.
    const QRect caret(console_.CursorCol() * cellWidth,
                      console_.CursorRow() * console_.CellHeight() + console_.Baseline(), cellWidth,
                      2);
    painter.fillRect(caret, ToQColor(console_.Font().Color()));
}

// ---- painting

QRect ConsoleView::LogicalClip(const QRect& clientRect) const {
    const ViewScroll& view = console_.scroll_.View();
    return clientRect.translated(view.Col() * console_.CellWidth(),
                                 view.Row() * console_.CellHeight());
}

CellRange ConsoleView::CellsToPaint(const QRect& clip) const {
    const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
    // Columns reach one beyond a clip that ends on a cell edge, while rows just round up: with
    // cells of 8 by 16, a clip ending at x 16, y 32 gives c1 = 3 and r1 = 2, within the grid's
    // size.
    return {
        std::max(console_.scroll_.View().Col(), (clip.left() - console_.Overhang()) / cellWidth),
        std::min(console_.Cols(), (clip.x() + clip.width() + cellWidth) / cellWidth),
        std::max(0, clip.top() / cellHeight),
        std::min(console_.Rows(), (clip.y() + clip.height() + cellHeight - 1) / cellHeight)};
}

void ConsoleView::FillOutsideGrid(QPainter& painter, QRect& clip) const {
    const QColor outside = ToQColor(console_.Color());
    const int gridRight = console_.Cols() * console_.CellWidth();
    const int gridBottom = console_.Rows() * console_.CellHeight();
    if (gridRight < clip.x() + clip.width()) {
        painter.fillRect(
            QRect(gridRight, clip.top(), clip.x() + clip.width() - gridRight, clip.height()),
            outside);
        // Cutting the caller's clip keeps the fill below from covering the corner twice and leaves
        // Paint only the grid part. With 80 columns of 8 pixels, a clip reaching to 700 is filled
        // from 640 and then ends at 639.
        clip.setRight(gridRight - 1);
    }
    if (gridBottom < clip.y() + clip.height()) {
        painter.fillRect(
            QRect(clip.left(), gridBottom, clip.width(), clip.y() + clip.height() - gridBottom),
            outside);
        clip.setBottom(gridBottom - 1);
    }
}

// Both consoles paint in this frame; only the cells differ.
void ConsoleView::Paint(const QPaintEvent& event) {
    console_.scroll_.CatchUpBeforePaint();
    QPainter painter(console_.viewport());
    const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
    // CellsToPaint divides by both sizes, so without a usable cell size only the background is
    // drawn.
    if (cellWidth <= 0 || cellHeight <= 0) {
        painter.fillRect(event.rect(), ToQColor(console_.Color()));
        return;
    }
    const ViewScroll& view = console_.scroll_.View();
    painter.translate(-view.Col() * cellWidth, -view.Row() * cellHeight);
    QRect clip = LogicalClip(event.rect());
    FillOutsideGrid(painter, clip);
    console_.PaintCells(painter, clip, CellsToPaint(clip));
    // Lifts any clipping that PaintCells left on the painter, which could otherwise cut the caret.
    painter.setClipping(false);
    PaintCaret(painter);
}

void ConsoleView::PaintFocusFrame() {
    // The cells show no caret unless the console reads or always shows one, so its frame says
    // where the keys go: the arrows and page keys scroll the view.
    if (!console_.hasFocus())
        return;
    QPainter painter(&console_);
    painter.setPen(console_.palette().color(QPalette::Highlight));
    // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so the rectangle
    // is reduced to keep the right and bottom edges visible.
    painter.drawRect(console_.rect().adjusted(0, 0, -1, -1));
}
