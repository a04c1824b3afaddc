#include "console/Console.h"

#include "console/CellPainter.h"
#include "console/ConsoleAccessible.h"
#include "platform/ColorRef.h"
#include "platform/Cp1252.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// True while any console waits in ReadKey: one read at a time in the whole process.
bool AnyConsoleReading = false;

constexpr int VK_CANCEL = 0x03;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;

struct ScrollKey {
    int virtualKey;
    bool ctrlAlone;
    int bar;
    int command;
};

// Searched in order; the first row that matches scrolls.
constexpr ScrollKey ScrollKeys[] = {
    {VK_LEFT, false, 0, SB_LINEUP},  {VK_RIGHT, false, 0, SB_LINEDOWN},
    {VK_LEFT, true, 0, SB_PAGEUP},   {VK_RIGHT, true, 0, SB_PAGEDOWN},
    {VK_HOME, false, 0, SB_TOP},     {VK_END, false, 0, SB_BOTTOM},
    {VK_UP, false, 1, SB_LINEUP},    {VK_DOWN, false, 1, SB_LINEDOWN},
    {VK_PRIOR, false, 1, SB_PAGEUP}, {VK_NEXT, false, 1, SB_PAGEDOWN},
    {VK_HOME, true, 1, SB_TOP},      {VK_END, true, 1, SB_BOTTOM},
};

// The virtual key of the scroll keys and the break key. Every other key has none: Qt's key codes
// of punctuation and of Backspace, Alt or Caps Lock share their low bits with the scroll keys and
// the break key, so a key that is not named here only types its character, if it has one.
int VirtualKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Cancel:
        return VK_CANCEL;
    case Qt::Key_Pause:
        return event.modifiers() & Qt::ControlModifier ? VK_CANCEL : 0;
    default:
        return 0;
    }
}

// The character a key press types, as the console queues it; Ctrl with a letter gives the
// control byte of that letter, whatever text the platform attached.
char CharacterOf(const QKeyEvent& event) {
    const int key = event.key();
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>(key - Qt::Key_A + 1);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return '\r';
    if (key == Qt::Key_Backspace)
        return '\b';
    const QString text = event.text();
    return text.isEmpty() ? '\0' : cp1252::fromChar(text.front());
}

// A grid holds at least one cell, and no more than an int can index.
void CheckGridSize(const char* setter, const char* property, int value, int cols, int rows) {
    if (value < 1) {
        throw EInvalidGridSize(std::string(setter) + ": " + property + " must be at least 1, not " +
                               std::to_string(value));
    }
    if (static_cast<std::int64_t>(cols) * rows > std::numeric_limits<int>::max()) {
        throw EInvalidGridSize(std::string(setter) + ": " + std::to_string(cols) + " x " +
                               std::to_string(rows) + " cells are more than a console can hold");
    }
}

} // namespace

TConsole::TConsole(QWidget* parent)
    : QAbstractScrollArea(parent) {
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(&ConsoleAccessibleFactory);
        return true;
    }();
    resize(160, 88);
    SetOptions(TConsoleOptions(149));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A name that matches no real face, so that the first real font always counts as a change.
    appliedFont_.SetName(QStringLiteral("(stock fixed)"));
    font_.SetName(QStringLiteral("Courier"));
    font_.OnChange = [this] { FontChanged(); };
    ResizeBuffer();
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
    CheckGridSize("TConsole.SetCols", "Cols", cols, cols, rows_);
    if (cols == cols_)
        return;
    cols_ = cols;
    ResizeBuffer();
    FitToGrid();
}

void TConsole::SetRows(int rows) {
    CheckGridSize("TConsole.SetRows", "Rows", rows, cols_, rows);
    if (rows == rows_)
        return;
    rows_ = rows;
    ResizeBuffer();
    FitToGrid();
}

void TConsole::FitToGrid() {
    // The new grid is blank, so where the cursor and the ring stood carries no text; they only
    // have to lie inside it before the next write.
    cursorCol_ = std::min(cursorCol_, cols_ - 1);
    cursorRow_ = std::min(cursorRow_, rows_ - 1);
    ringTop_ = std::min(ringTop_, rows_ - 1);
    // Without a window the ranges keep what the last layout gave, cut to the new grid.
    maxViewCol_ = std::min(maxViewCol_, std::max(0, cols_ - visibleCols_));
    maxViewRow_ = std::min(maxViewRow_, std::max(0, rows_ - visibleRows_));
    ScrollTo(viewCol_, viewRow_);
    UpdateLayout();
    viewport()->update();
}

void TConsole::SetColor(ColorValue color) {
    color_ = color;
    viewport()->update();
}

void TConsole::SetOptions(TConsoleOptions options) {
    const bool inputOn = options.Has(coStdInput), hadInput = options_.Has(coStdInput);
    if (inputOn && !hadInput) {
        if (textfile::Input().IsOpen())
            throw std::runtime_error("TConsole.SetOptions: Standard Input is already open");
        AttachDevice(textfile::Input());
        textfile::OpenForInput(textfile::Input());
        options_ = options_.With(coStdInput);
    } else if (!inputOn && hadInput) {
        textfile::Close(textfile::Input());
    }
    const bool outputOn = options.Has(coStdOutput), hadOutput = options_.Has(coStdOutput);
    if (outputOn && !hadOutput) {
        if (textfile::Output().IsOpen())
            throw std::runtime_error("TConsole.SetOptions: Standard Output is already open");
        AttachDevice(textfile::Output());
        textfile::OpenForOutput(textfile::Output());
    } else if (!outputOn && hadOutput) {
        textfile::Close(textfile::Output());
    }
    options_ = options;
}

// ---- grid

std::string TConsole::RowText(int row) const {
    return std::string(&charGrid_[CellIndex(0, row)], static_cast<std::size_t>(cols_));
}

QString TConsole::VisibleText() const {
    QStringList lines;
    const int lastRow = std::min(rows_, std::max(viewRow_, 0) + visibleRows_);
    const int lastCol = std::min(cols_, viewCol_ + visibleCols_);
    for (int r = std::max(viewRow_, 0); r < lastRow; ++r) {
        std::string row(&charGrid_[CellIndex(viewCol_, r)],
                        static_cast<std::size_t>(std::max(lastCol - viewCol_, 0)));
        row.erase(row.find_last_not_of(' ') + 1);
        lines << cp1252::toQString(row);
    }
    return lines.join(QLatin1Char('\n'));
}

void TConsole::PutChars(int col, int row, int count, const char* chars) {
    // Most writes are a character or a few; a plain copy beats a library call for those.
    std::copy_n(chars, count, &CellAt(col, row));
}

void TConsole::FillCells(int col, int row, int count, char c) {
    while (count > 0) {
        const int n = std::min(cols_ - col, count);
        std::memset(&CellAt(col, row), c, static_cast<std::size_t>(n));
        count -= n;
        col = 0;
        ++row;
    }
}

void TConsole::ResizeBuffer() {
    charGrid_.assign(static_cast<std::size_t>(std::max(cols_, 0) * std::max(rows_, 0)), ' ');
}

void TConsole::Write(const char* buffer, std::uint32_t count) {
    if (ProcessControlCodes)
        ProcessControlCodes(*this, buffer, count);
    else
        WriteText(buffer, count);
}

void TConsole::WriteText(const char* buffer, std::uint32_t count) {
    int fromCol = cursorCol_;
    int toCol = cursorCol_;
    while (count > 0) {
        const std::uint32_t room = std::min(static_cast<std::uint32_t>(cols_ - cursorCol_), count);
        std::uint32_t run = 0;
        while (run < room && static_cast<unsigned char>(buffer[run]) >= 0x20)
            ++run;
        if (run > 0) {
            PutChars(cursorCol_, cursorRow_, static_cast<int>(run), buffer);
            cursorCol_ += static_cast<int>(run);
            buffer += run;
            count -= run;
            toCol = std::max(toCol, cursorCol_);
            if (run == room && cursorCol_ >= cols_) {
                // The row is full: wrap now, not when the next character arrives.
                InvalidateSpan(fromCol, toCol);
                CarriageReturn(fromCol, toCol);
                LineFeed();
            }
            continue;
        }
        const char control = *buffer++;
        --count;
        switch (control) {
        case 7:
            QApplication::beep();
            break;
        case 8:
            if (cursorCol_ > 0) {
                --cursorCol_;
                FillCells(cursorCol_, cursorRow_, 1, ' ');
                fromCol = std::min(fromCol, cursorCol_);
            }
            break;
        case 10:
            InvalidateSpan(fromCol, toCol);
            if (lineBreak_ == TConsoleLineBreak::LF)
                CarriageReturn(fromCol, toCol);
            LineFeed();
            break;
        case 13:
            InvalidateSpan(fromCol, toCol);
            CarriageReturn(fromCol, toCol);
            if (lineBreak_ == TConsoleLineBreak::CR)
                LineFeed();
            break;
        default:
            break;
        }
    }
    InvalidateSpan(fromCol, toCol);
    if (options_.Has(coAutoTracking))
        RequestTrack();
    if (hasFocus_ && options_.Has(coFulltimeCursor))
        PlaceCaret();
}

void TConsole::CarriageReturn(int& fromCol, int& toCol) {
    cursorCol_ = 0;
    fromCol = toCol = 0;
}

void TConsole::LineFeed() {
    if (++cursorRow_ < rows_)
        return;
    cursorRow_ = rows_ - 1;
    if (++ringTop_ == rows_)
        ringTop_ = 0;
    FillCells(0, cursorRow_, cols_, ' ');
    // The view keeps naming the text its pixels show until the scroll catches up.
    --viewRow_;
    --pixelRow_;
    --invalidRowFrom_;
    --invalidRowTo_;
    ScrollBy(0, 1);
}

void TConsole::Clear() {
    FillCells(0, 0, cols_ * rows_, ' ');
    viewCol_ = viewRow_ = 0;
    pixelCol_ = pixelRow_ = 0;
    cursorCol_ = cursorRow_ = 0;
    SetBarsQuietly(0, 0);
    viewport()->update();
}

void TConsole::Reset() {
    Clear();
    RecalcFont();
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
            throw EInvalidFont("TConsole: " + refused.toStdString() + " is not fixed-pitch");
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
    file.handle = -1;
    file.mode = TextRec::Mode::Closed;
    file.bufPos = file.bufEnd = 0;
    file.openFunc = &TConsole::DeviceOpen;
    file.inOutFunc = file.flushFunc = file.closeFunc = nullptr;
    file.userData = this;
    file.name.clear();
}

int TConsole::DeviceOpen(TextRec& file) {
    if (file.openingForInput) {
        file.inOutFunc = &TConsole::DeviceRead;
        file.flushFunc = nullptr;
    } else {
        file.mode = TextRec::Mode::Output;
        file.inOutFunc = file.flushFunc = &TConsole::DeviceWrite;
    }
    file.closeFunc = &TConsole::DeviceClose;
    return 0;
}

int TConsole::DeviceWrite(TextRec& file) {
    if (file.bufPos > 0) {
        auto* console = static_cast<TConsole*>(file.userData);
        const auto n = static_cast<std::uint32_t>(file.bufPos);
        file.bufPos = 0;
        console->Write(file.buffer.data(), n);
    }
    return 0;
}

int TConsole::DeviceRead(TextRec& file) {
    auto* console = static_cast<TConsole*>(file.userData);
    file.bufEnd = static_cast<std::size_t>(
        console->ReadLine(file.buffer.data(), static_cast<int>(TextRec::BufferSize)));
    file.bufPos = 0;
    return 0;
}

int TConsole::DeviceClose(TextRec&) {
    return 0;
}

// ---- layout and scrolling

bool TConsole::ScrollPending(int* dc, int* dr) const {
    if (dc != nullptr)
        *dc = pendingCols_;
    if (dr != nullptr)
        *dr = pendingRows_;
    return scrollPending_;
}

void TConsole::UpdateLayout() {
    if (!HasWindow() || cellWidth_ <= 0 || cellHeight_ <= 0)
        return;
    visibleCols_ = viewport()->width() / cellWidth_;
    visibleRows_ = viewport()->height() / cellHeight_;
    maxViewCol_ = std::max(0, cols_ - visibleCols_);
    maxViewRow_ = std::max(0, rows_ - visibleRows_);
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
    if (invalidColTo_ <= invalidColFrom_)
        return;
    const int top = std::max(invalidRowFrom_, 0);
    if (invalidRowTo_ >= top) {
        viewport()->update(
            QRect(QPoint((invalidColFrom_ - viewCol_) * cellWidth_, (top - viewRow_) * cellHeight_),
                  QPoint((invalidColTo_ - viewCol_) * cellWidth_ + overhang_ - 1,
                         (invalidRowTo_ + 1 - viewRow_) * cellHeight_ - 1)));
    }
    invalidColFrom_ = invalidColTo_ = 0;
}

void TConsole::HandleScrollBy(int dc, int dr) {
    ScrollTo(viewCol_ + dc, viewRow_ + dr);
}

void TConsole::ScrollBy(int dc, int dr) {
    if (options_.Has(coLazyWrite) && HasWindow()) {
        // The waiting scroll is taken back and merged with this one. Its event stays queued
        // and carries whatever is pending when it arrives, which saves removing and posting
        // an event for every line written.
        if (scrollPending_) {
            scrollPending_ = false;
            dc += pendingCols_;
            dr += pendingRows_;
        }
        if (std::abs(dc) < std::min(visibleCols_, cols_) / 2 &&
            std::abs(dr) < std::min(visibleRows_, rows_) / 2) {
            if (dc != 0 || dr != 0) {
                pendingCols_ = dc;
                pendingRows_ = dr;
                scrollPending_ = true;
                if (!scrollEventQueued_) {
                    scrollEventQueued_ = true;
                    QCoreApplication::postEvent(this, new QEvent(UM_SCROLLBY));
                }
            }
            return;
        }
    }
    HandleScrollBy(dc, dr);
}

void TConsole::TrackCursor() {
    ScrollTo(std::max(cursorCol_ - visibleCols_ + 1, std::min(viewCol_, cursorCol_)),
             std::max(cursorRow_ - visibleRows_ + 1, std::min(viewRow_, cursorRow_)));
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
    const bool horizontal = bar == 0;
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

void TConsole::InvalidateSpan(int from, int to) {
    if (!HasWindow() || to <= from)
        return;
    if (!options_.Has(coLazyWrite)) {
        const int top = (cursorRow_ - viewRow_) * cellHeight_;
        viewport()->repaint(QRect((from - viewCol_) * cellWidth_, top,
                                  (to - from) * cellWidth_ + overhang_, cellHeight_));
        return;
    }
    // Asking the toolkit once per write costs more than the write itself; the spans are
    // collected in grid cells and handed over together when the event loop next runs.
    if (invalidColTo_ <= invalidColFrom_) {
        RequestSync();
        invalidColFrom_ = from;
        invalidColTo_ = to;
        invalidRowFrom_ = invalidRowTo_ = cursorRow_;
        return;
    }
    invalidColFrom_ = std::min(invalidColFrom_, from);
    invalidColTo_ = std::max(invalidColTo_, to);
    invalidRowFrom_ = std::min(invalidRowFrom_, cursorRow_);
    invalidRowTo_ = std::max(invalidRowTo_, cursorRow_);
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
    const QRect caret(cursorCol_ * cellWidth_, cursorRow_ * cellHeight_ + baseline_, cellWidth_, 2);
    painter.fillRect(caret, ToQColor(font_.Color()));
}

// ---- painting

QRect TConsole::LogicalClip(const QRect& clientRect) const {
    return clientRect.translated(viewCol_ * cellWidth_, viewRow_ * cellHeight_);
}

TConsole::CellRange TConsole::CellsToPaint(const QRect& clip) const {
    return {std::max(viewCol_, (clip.left() - overhang_) / cellWidth_),
            std::min(cols_, (clip.x() + clip.width() + cellWidth_) / cellWidth_),
            std::max(0, clip.top() / cellHeight_),
            std::min(rows_, (clip.y() + clip.height() + cellHeight_ - 1) / cellHeight_)};
}

void TConsole::FillOutsideGrid(QPainter& painter, QRect& clip) const {
    const QColor outside = ToQColor(color_);
    const int gridRight = cols_ * cellWidth_;
    const int gridBottom = rows_ * cellHeight_;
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

void TConsole::paintEvent(QPaintEvent* event) {
    CatchUpBeforePaint();
    QPainter painter(viewport());
    if (cellWidth_ <= 0 || cellHeight_ <= 0) {
        painter.fillRect(event->rect(), ToQColor(color_));
        return;
    }
    painter.translate(-viewCol_ * cellWidth_, -viewRow_ * cellHeight_);
    QRect clip = LogicalClip(event->rect());
    painter.fillRect(clip, ToQColor(font_.BkColor()));
    FillOutsideGrid(painter, clip);
    const auto [c0, c1, r0, r1] = CellsToPaint(clip);
    const QRawFont raw = QRawFont::fromFont(font_.ToQFont());
    const GlyphTable glyphs = GlyphsOf(raw);
    painter.setPen(ToQColor(font_.Color()));
    for (int r = r0; r < r1; ++r)
        DrawCells(painter, raw, glyphs, QPointF(c0 * cellWidth_, r * cellHeight_ + baseline_),
                  &charGrid_[CellIndex(c0, r)], c1 - c0, cellWidth_, font_.Underline());
    PaintCaret(painter);
}

void TConsole::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const bool caret = hasFocus_ && (reading_ || options_.Has(coFulltimeCursor));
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
        if (scrollPending_) {
            scrollPending_ = false;
            HandleScrollBy(pendingCols_, pendingRows_);
        }
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// ---- keyboard

void TConsole::focusInEvent(QFocusEvent* event) {
    hasFocus_ = true;
    if (reading_ || options_.Has(coFulltimeCursor))
        PlaceCaret();
    QAbstractScrollArea::focusInEvent(event);
}

void TConsole::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (reading_ || options_.Has(coFulltimeCursor))
        DropCaret();
    hasFocus_ = false;
}

void TConsole::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

void TConsole::keyPressEvent(QKeyEvent* event) {
    int virtualKey = VirtualKeyOf(*event);
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (OnKeyDown)
        OnKeyDown(virtualKey, modifiers);
    if (virtualKey != 0) {
        if (options_.Has(coCheckBreak) && virtualKey == VK_CANCEL)
            BreakPressed();
        const bool ctrlAlone = modifiers == Qt::ControlModifier;
        for (const ScrollKey& row : ScrollKeys) {
            if (row.virtualKey == virtualKey && row.ctrlAlone == ctrlAlone) {
                ScrollCommand(row.bar, row.command, 0);
                event->ignore();
                return;
            }
        }
    }

    char c = CharacterOf(*event);
    if (c == '\0') {
        event->ignore();
        return;
    }
    if (OnKeyPress)
        OnKeyPress(c);
    if (c == '\0')
        return;
    if (options_.Has(coCheckBreak) && c == 3)
        BreakPressed();
    QueueKey(c);
}

void TConsole::QueueKey(char c) {
    // A full queue drops the character without a sound.
    if (keyCount_ >= KeyQueueSize)
        return;
    keyQueue_[static_cast<std::size_t>(keyCount_++)] = c;
    if (waitLoop_ != nullptr)
        waitLoop_->quit();
}

bool TConsole::KeyAvailable() {
    if (keyCount_ > 0)
        return true;
    QCoreApplication::processEvents();
    return keyCount_ > 0;
}

char TConsole::ReadKey() {
    TrackCursor();
    if (!KeyAvailable()) {
        setFocus(Qt::OtherFocusReason);
        if (reading_ || AnyConsoleReading)
            throw EInvalidOperation("Read already active");
        reading_ = AnyConsoleReading = true;
        const auto endWait = [this] {
            if (hasFocus_ && !options_.Has(coFulltimeCursor))
                DropCaret();
            reading_ = AnyConsoleReading = false;
            waitLoop_ = nullptr;
        };
        if (hasFocus_)
            PlaceCaret();
        // The nested loop ends when a key arrives, or when the application quits, which ends
        // every running event loop.
        QEventLoop loop;
        waitLoop_ = &loop;
        QPointer<TConsole> alive(this);
        if (keyCount_ == 0)
            loop.exec();
        if (alive.isNull()) {
            AnyConsoleReading = false;
            throw std::runtime_error("WM_Quit received during ReadKey");
        }
        endWait();
        if (keyCount_ == 0)
            throw std::runtime_error("WM_Quit received during ReadKey");
    }
    const char c = keyQueue_[0];
    std::memmove(keyQueue_.data(), keyQueue_.data() + 1, static_cast<std::size_t>(--keyCount_));
    return c;
}

int TConsole::ReadLine(char* buffer, int size) {
    int i = 0;
    char c = 0;
    for (;;) {
        c = ReadKey();
        const auto byte = static_cast<unsigned char>(c);
        if (c == 8) {
            if (i > 0) {
                --i;
                WriteChar(8);
            }
        } else if (byte >= 32) {
            if (i < size - 2) {
                buffer[i++] = c;
                WriteChar(c);
            }
        }
        if (c == 0 || c == 13 || (options_.Has(coCheckEOF) && c == 26))
            break;
    }
    buffer[i++] = c;
    if (c == 13) {
        buffer[i++] = 10;
        WriteText("\r\n", 2);
    }
    TrackCursor();
    if (hasFocus_ && options_.Has(coFulltimeCursor))
        PlaceCaret();
    return i;
}
