#include "console/Console.h"

#include "console/CellPainter.h"
#include "console/ConsoleAccessible.h"
#include "platform/ColorRef.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <string>

TConsole::TConsole(QWidget* parent)
    : TConsole(parent, [](TFixedFont&) { return std::make_unique<TScreen>(); }) {}

TConsole::TConsole(QWidget* parent, ScreenMaker makeScreen)
    : QAbstractScrollArea(parent) {
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(&ConsoleAccessibleFactory);
        return true;
    }();
    resize(160, 88);
    SetOptions(DefaultConsoleOptions);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A name that matches no real face, so that the first real font always counts as a change.
    appliedFont_.SetName(QStringLiteral("(stock fixed)"));
    font_.SetName(QStringLiteral("Courier"));
    font_.OnChange = [this] { FontChanged(); };
    screen_ = makeScreen(font_);
    screen_->SetHost(this);
    GridResized();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    RecalcFont();
}

TConsole::~TConsole() {
    ReleaseStandardFiles();
}

void TConsole::ReleaseStandardFiles() {
    const TConsoleOptions without = options_.Without(coStdInput).Without(coStdOutput);
    if (without != options_)
        SetOptions(without);
}

// ---- properties

void TConsole::SetCols(int cols) {
    if (!screen_->SetCols(cols))
        return;
    GridResized();
    FitToGrid();
}

void TConsole::SetRows(int rows) {
    if (!screen_->SetRows(rows))
        return;
    GridResized();
    FitToGrid();
}

void TConsole::FitToGrid() {
    // Without a window the ranges keep what the last layout gave, cut to the new grid.
    maxViewCol_ = std::min(maxViewCol_, std::max(0, Cols() - visibleCols_));
    maxViewRow_ = std::min(maxViewRow_, std::max(0, Rows() - visibleRows_));
    ScrollTo(viewCol_, viewRow_);
    UpdateLayout();
    viewport()->update();
}

void TConsole::SetColor(ColorValue color) {
    color_ = color;
    viewport()->update();
}

void TConsole::SetOptions(TConsoleOptions options) {
    device_.SwitchStandardFiles(options_, options);
    options_ = options;
}

// ---- grid

QString TConsole::VisibleText() const {
    QStringList lines;
    const int lastRow = std::min(Rows(), std::max(viewRow_, 0) + visibleRows_);
    const int lastCol = std::min(Cols(), viewCol_ + visibleCols_);
    for (int r = std::max(viewRow_, 0); r < lastRow; ++r) {
        QString row;
        for (int c = viewCol_; c < lastCol; ++c) {
            const char32_t ch = screen_->CharAt(c, r);
            if (ch == TScreen::WideTail)
                continue;
            row += QString::fromUcs4(&ch, 1);
            if (const std::u32string* marks = screen_->MarksAt(c, r))
                row += QString::fromStdU32String(*marks);
        }
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        lines << row;
    }
    return lines.join(QLatin1Char('\n'));
}

void TConsole::Write(const char* buffer, std::uint32_t count) {
    if (ProcessControlCodes)
        ProcessControlCodes(*this, buffer, count);
    else
        WriteText(buffer, count);
}

void TConsole::WriteText(const char* buffer, std::uint32_t count) {
    screen_->WriteText(buffer, count);
    if (options_.Has(coAutoTracking))
        RequestTrack();
    if (hasFocus_ && options_.Has(coFulltimeCursor))
        PlaceCaret();
}

void TConsole::Bell() {
    QApplication::beep();
}

void TConsole::RowsScrolled(int rows) {
    // The view keeps naming the text its pixels show until the scroll catches up.
    viewRow_ -= rows;
    pixelRow_ -= rows;
    damage_.ScrollUp(rows);
    ScrollBy(0, rows);
}

void TConsole::Clear() {
    screen_->Clear();
    viewCol_ = viewRow_ = 0;
    pixelCol_ = pixelRow_ = 0;
    SetBarsQuietly(0, 0);
    viewport()->update();
}

void TConsole::Reset() {
    Clear();
    RecalcFont();
}

void TConsole::MoveCursor(int col, int row) {
    screen_->SetCursor(col, row);
}

void TConsole::MoveRows(int from, int to, int count) {
    if (from < 0 || to < 0 || from == to)
        return;
    count = std::min({count, Rows() - from, Rows() - to});
    if (count <= 0)
        return;
    screen_->MoveRows(from, to, count);
    InvalidateRows(std::min(from, to), std::max(from, to) + count);
}

void TConsole::ClearRows(int from, int count) {
    from = std::max(from, 0);
    count = std::min(count, Rows() - from);
    if (count <= 0)
        return;
    screen_->FillCells(0, from, count * Cols(), ' ');
    InvalidateRows(from, from + count);
}

void TConsole::RecalcFont() {
    cellWidth_ = cellHeight_ = baseline_ = overhang_ = 0;
    appliedFont_.SetHeight(0);
    FontChanged();
}

void TConsole::FontChanged() {
    if (font_.Handle() != appliedFont_.Handle()) {
        const TextMetrics metrics = font_.Metrics();
        if (options_.Has(coFixedPitchOnly) && !metrics.fixedPitch) {
            const QString refused = font_.Name();
            font_.SetName(appliedFont_.Name());
            throw EInvalidFont(consolemsg::FontRefusedPrefix + refused.toStdString() +
                               consolemsg::FontRefusedSuffix);
        }
        SetMetrics(metrics);
        appliedFont_.Assign(font_);
    }
    // With equal handles the applied font already has this description; only colours differ,
    // and nothing reads the applied font's colours.
}

void TConsole::SetCellMetrics(const TextMetrics& metrics) {
    cellWidth_ = metrics.averageWidth;
    cellHeight_ = metrics.height + metrics.externalLeading;
    baseline_ = metrics.ascent;
    overhang_ = std::max(metrics.overhang, metrics.maxWidth - metrics.averageWidth);
}

void TConsole::SetMetrics(const TextMetrics& metrics) {
    SetCellMetrics(metrics);
    viewport()->update();
    UpdateLayout();
}

// ---- text device

void TConsole::AttachDevice(TextRec& file) {
    device_.Attach(file);
}

// ---- layout and scrolling

bool TConsole::ScrollPending(int* dc, int* dr) const {
    if (dc != nullptr)
        *dc = pendingScroll_.Cols();
    if (dr != nullptr)
        *dr = pendingScroll_.Rows();
    return pendingScroll_.Pending();
}

void TConsole::UpdateLayout() {
    if (!HasWindow() || cellWidth_ <= 0 || cellHeight_ <= 0)
        return;
    visibleCols_ = viewport()->width() / cellWidth_;
    visibleRows_ = viewport()->height() / cellHeight_;
    maxViewCol_ = std::max(0, Cols() - visibleCols_);
    maxViewRow_ = std::max(0, Rows() - visibleRows_);
    ScrollTo(std::min(viewCol_, maxViewCol_), std::min(viewRow_, maxViewRow_));
    UpdateScrollBars();
}

void TConsole::SetBarsQuietly(int col, int row) {
    settingBars_ = true;
    horizontalScrollBar()->setValue(col);
    verticalScrollBar()->setValue(row);
    settingBars_ = false;
}

void TConsole::UpdateScrollBars() {
    if (!HasWindow())
        return;
    settingBars_ = true;
    // The upper end is at least 1, so both bars always show.
    horizontalScrollBar()->setRange(0, std::max(1, maxViewCol_));
    horizontalScrollBar()->setPageStep(std::max(1, visibleCols_));
    verticalScrollBar()->setRange(0, std::max(1, maxViewRow_));
    verticalScrollBar()->setPageStep(std::max(1, visibleRows_));
    settingBars_ = false;
    SetBarsQuietly(viewCol_, viewRow_);
}

void TConsole::ScrollTo(int col, int row) {
    col = std::max(0, std::min(col, maxViewCol_));
    row = std::max(0, std::min(row, maxViewRow_));
    if (col == viewCol_ && row == viewRow_)
        return;
    viewCol_ = col;
    viewRow_ = row;
    if (!HasWindow())
        return;
    SetBarsQuietly(viewCol_, viewRow_);
    // Under lazy writing the pixels move once for all scrolls made before the event loop runs;
    // nothing is painted in between, so the window shows the same as with a move per scroll.
    if (options_.Has(coLazyWrite))
        RequestSync();
    else
        MovePixels();
}

void TConsole::MovePixels() {
    const int col = viewCol_;
    const int row = viewRow_;
    const int oldCol = pixelCol_;
    const int oldRow = pixelRow_;
    pixelCol_ = col;
    pixelRow_ = row;
    if (col == oldCol && row == oldRow)
        return;
    if (std::abs(col - oldCol) >= visibleCols_ || std::abs(row - oldRow) >= visibleRows_) {
        // Nothing that is shown now stays in view.
        viewport()->update();
        return;
    }
    QRect moved = viewport()->rect();
    if (col > oldCol)
        moved.setLeft(moved.left() + overhang_);
    if (row > oldRow)
        moved.setBottom(visibleRows_ * cellHeight_ - 1);
    // Existing pixels move; Qt repaints what the move uncovered inside the moved area.
    viewport()->scroll((oldCol - col) * cellWidth_, (oldRow - row) * cellHeight_, moved);

    const int height = viewport()->height();
    if (row > oldRow) {
        // The partial row at the bottom was not moved up into view: paint it afresh.
        viewport()->update(QRect(moved.left(), visibleRows_ * cellHeight_, moved.width(),
                                 height - visibleRows_ * cellHeight_));
    }
    if (overhang_ > 0 && col != oldCol) {
        const int width = col < oldCol ? (oldCol - col) * cellWidth_ + overhang_ : overhang_;
        viewport()->update(QRect(0, 0, width, height));
    }
}

void TConsole::RequestSync() {
    if (syncQueued_)
        return;
    syncQueued_ = true;
    QCoreApplication::postEvent(this, new QEvent(UM_SYNCWINDOW));
}

void TConsole::SyncWindow() {
    MovePixels();
    if (damage_.Empty())
        return;
    const int top = std::max(damage_.RowFrom(), 0);
    if (damage_.RowTo() >= top) {
        viewport()->update(QRect(
            QPoint((damage_.ColFrom() - viewCol_) * cellWidth_, (top - viewRow_) * cellHeight_),
            QPoint((damage_.ColTo() - viewCol_) * cellWidth_ + overhang_ - 1,
                   (damage_.RowTo() + 1 - viewRow_) * cellHeight_ - 1)));
    }
    damage_.Reset();
}

void TConsole::HandleScrollBy(int dc, int dr) {
    ScrollTo(viewCol_ + dc, viewRow_ + dr);
}

void TConsole::ScrollBy(int dc, int dr) {
    if (options_.Has(coLazyWrite) && HasWindow()) {
        // The waiting scroll is taken back and merged with this one. Its event stays queued
        // and carries whatever is pending when it arrives, which saves removing and posting
        // an event for every line written.
        if (pendingScroll_.Merge(dc, dr, std::min(visibleCols_, Cols()) / 2,
                                 std::min(visibleRows_, Rows()) / 2)) {
            if (pendingScroll_.Pending() && !scrollEventQueued_) {
                scrollEventQueued_ = true;
                QCoreApplication::postEvent(this, new QEvent(UM_SCROLLBY));
            }
            return;
        }
    }
    HandleScrollBy(dc, dr);
}

void TConsole::TrackCursor() {
    const int col = CursorCol(), row = CursorRow();
    ScrollTo(std::max(col - visibleCols_ + 1, std::min(viewCol_, col)),
             std::max(row - visibleRows_ + 1, std::min(viewRow_, row)));
}

void TConsole::RequestTrack() {
    if (options_.Has(coLazyWrite) && HasWindow()) {
        if (!trackPending_) {
            trackPending_ = true;
            QCoreApplication::postEvent(this, new QEvent(UM_TRACKCURSOR));
        }
        return;
    }
    TrackCursor();
}

void TConsole::ScrollCommand(int bar, int code, int position) {
    const bool horizontal = bar == sbHorizontal;
    const int current = horizontal ? viewCol_ : viewRow_;
    const int page = horizontal ? visibleCols_ / 2 : visibleRows_;
    const int range = horizontal ? maxViewCol_ : maxViewRow_;
    int value = current;
    switch (code) {
    case SB_LINEUP:
        value = current - 1;
        break;
    case SB_LINEDOWN:
        value = current + 1;
        break;
    case SB_PAGEUP:
        value = current - page;
        break;
    case SB_PAGEDOWN:
        value = current + page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        value = position;
        break;
    case SB_TOP:
        value = 0;
        break;
    case SB_BOTTOM:
        value = range;
        break;
    default:
        break;
    }
    if (horizontal)
        ScrollTo(value, viewRow_);
    else
        ScrollTo(viewCol_, value);
}

void TConsole::scrollContentsBy(int, int) {
    if (settingBars_)
        return;
    ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    SetBarsQuietly(viewCol_, viewRow_);
}

void TConsole::InvalidateCells(int row, int from, int to) {
    if (!HasWindow() || to <= from)
        return;
    if (!options_.Has(coLazyWrite)) {
        const int top = (row - viewRow_) * cellHeight_;
        viewport()->repaint(QRect((from - viewCol_) * cellWidth_, top,
                                  (to - from) * cellWidth_ + overhang_, cellHeight_));
        return;
    }
    // Asking the toolkit once per write costs more than the write itself; the spans are
    // collected in grid cells and handed over together when the event loop next runs.
    if (damage_.Add(row, from, to))
        RequestSync();
}

void TConsole::InvalidateRows(int from, int to) {
    if (!HasWindow() || to <= from)
        return;
    if (!options_.Has(coLazyWrite)) {
        viewport()->update(QRect(-viewCol_ * cellWidth_, (from - viewRow_) * cellHeight_,
                                 Cols() * cellWidth_ + overhang_, (to - from) * cellHeight_));
        return;
    }
    if (damage_.Add(from, 0, Cols()))
        RequestSync();
    damage_.Add(to - 1, 0, Cols());
}

// ---- caret

void TConsole::PlaceCaret() {
    if (!HasWindow())
        return;
    caretShown_ = true;
    viewport()->update();
}

void TConsole::DropCaret() {
    caretShown_ = false;
    viewport()->update();
}

void TConsole::PaintCaret(QPainter& painter) const {
    if (!caretShown_)
        return;
    const QRect caret(CursorCol() * cellWidth_, CursorRow() * cellHeight_ + baseline_, cellWidth_,
                      2);
    painter.fillRect(caret, ToQColor(font_.Color()));
}

// ---- painting

QRect TConsole::LogicalClip(const QRect& clientRect) const {
    return clientRect.translated(viewCol_ * cellWidth_, viewRow_ * cellHeight_);
}

TConsole::CellRange TConsole::CellsToPaint(const QRect& clip) const {
    return {std::max(viewCol_, (clip.left() - overhang_) / cellWidth_),
            std::min(Cols(), (clip.x() + clip.width() + cellWidth_) / cellWidth_),
            std::max(0, clip.top() / cellHeight_),
            std::min(Rows(), (clip.y() + clip.height() + cellHeight_ - 1) / cellHeight_)};
}

void TConsole::FillOutsideGrid(QPainter& painter, QRect& clip) const {
    const QColor outside = ToQColor(color_);
    const int gridRight = Cols() * cellWidth_;
    const int gridBottom = Rows() * cellHeight_;
    if (gridRight < clip.x() + clip.width()) {
        painter.fillRect(
            QRect(gridRight, clip.top(), clip.x() + clip.width() - gridRight, clip.height()),
            outside);
        clip.setRight(gridRight - 1);
    }
    if (gridBottom < clip.y() + clip.height()) {
        painter.fillRect(
            QRect(clip.left(), gridBottom, clip.width(), clip.y() + clip.height() - gridBottom),
            outside);
        clip.setBottom(gridBottom - 1);
    }
}

void TConsole::CatchUpBeforePaint() {
    if (pixelCol_ == viewCol_ && pixelRow_ == viewRow_)
        return;
    pixelCol_ = viewCol_;
    pixelRow_ = viewRow_;
    viewport()->update();
}

// Both consoles paint in this frame; only the cells differ.
void TConsole::paintEvent(QPaintEvent* event) {
    CatchUpBeforePaint();
    QPainter painter(viewport());
    if (cellWidth_ <= 0 || cellHeight_ <= 0) {
        painter.fillRect(event->rect(), ToQColor(color_));
        return;
    }
    painter.translate(-viewCol_ * cellWidth_, -viewRow_ * cellHeight_);
    QRect clip = LogicalClip(event->rect());
    FillOutsideGrid(painter, clip);
    PaintCells(painter, clip, CellsToPaint(clip));
    painter.setClipping(false);
    PaintCaret(painter);
}

void TConsole::PaintCells(QPainter& painter, const QRect& clip, const CellRange& cells) {
    painter.fillRect(clip, ToQColor(font_.BkColor()));
    if (batches_.empty())
        batches_.resize(1);
    TGlyphBatch& row = batches_.front();
    for (int r = cells.r0; r < cells.r1; ++r) {
        row.Start(faces_.For(font_), font_.Color(), font_.Underline());
        row.Add(QPointF(cells.c0 * cellWidth_, r * cellHeight_ + baseline_),
                screen_->RowData(cells.c0, r), cells.c1 - cells.c0,
                {cellWidth_, cellHeight_, baseline_});
        row.Draw(painter);
    }
}

void TConsole::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const bool caret = hasFocus_ && (input_.Reading() || options_.Has(coFulltimeCursor));
    if (caret)
        DropCaret();
    UpdateLayout();
    if (caret)
        PlaceCaret();
}

void TConsole::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateLayout();
}

bool TConsole::event(QEvent* event) {
    if (event->type() == UM_TRACKCURSOR) {
        trackPending_ = false;
        TrackCursor();
        return true;
    }
    if (event->type() == UM_SYNCWINDOW) {
        syncQueued_ = false;
        SyncWindow();
        return true;
    }
    if (event->type() == UM_SCROLLBY) {
        scrollEventQueued_ = false;
        int dc = 0, dr = 0;
        if (pendingScroll_.Take(dc, dr))
            HandleScrollBy(dc, dr);
        return true;
    }
    if (event->type() == QEvent::Paint) {
        const bool done = QAbstractScrollArea::event(event);
        // The cells show no caret unless the console reads or always shows one, so its frame
        // says where the keys go: the arrows and page keys scroll the view.
        if (hasFocus()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::Highlight));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return done;
    }
    return QAbstractScrollArea::event(event);
}

// ---- keyboard

void TConsole::focusInEvent(QFocusEvent* event) {
    hasFocus_ = true;
    if (input_.Reading() || options_.Has(coFulltimeCursor))
        PlaceCaret();
    QAbstractScrollArea::focusInEvent(event);
}

void TConsole::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (input_.Reading() || options_.Has(coFulltimeCursor))
        DropCaret();
    hasFocus_ = false;
}

void TConsole::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

void TConsole::keyPressEvent(QKeyEvent* event) {
    input_.KeyPressed(*event);
}

bool TConsole::KeyAvailable() {
    return input_.KeyAvailable();
}

char TConsole::ReadKey() {
    return input_.ReadKey();
}

int TConsole::ReadLine(char* buffer, int size) {
    return input_.ReadLine(buffer, size);
}
