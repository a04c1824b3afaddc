/*
 * Connects a screen of cells to a window and passes each event or change to the part that handles
 * it. Text comes in through Write, optionally passes the control code hook, and reaches the
 * screen, which reports changed cells and scrolled rows back through the host callbacks. Those go
 * to the view and the scroll controller. A change of font is measured in FontChanged, which sets
 * the cell sizes and then the layout. The grid, the cell sizes and the focus flag are shared by
 * these paths, so the order in which they are updated matters.
 */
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
    : TConsole(parent, [](TFixedFont&) { return std::make_unique<Screen>(); }) {}

TConsole::TConsole(QWidget* parent, ScreenMaker makeScreen)
    : QAbstractScrollArea(parent) {
    // A static initialiser runs once, so the factory is installed by the first console and not
    // again by later ones.
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(&ConsoleAccessibleFactory);
        return true;
    }();
    resize(160, 88);
    SetOptions(DefaultConsoleOptions);
    // Qt does not erase the viewport before a paint, so painting has to cover every pixel it is
    // asked for, backgrounds included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A name that matches no real face, so that the first real font always counts as a change.
    appliedFont_.SetName(QStringLiteral("(stock fixed)"));
    font_.SetName(QStringLiteral("Courier"));
    // Hooked up after the face is named, so that naming it cannot run FontChanged before there is
    // a screen. RecalcFont below takes the first metrics.
    font_.OnChange = [this] { FontChanged(); };
    screen_ = makeScreen(font_);
    screen_->SetHost(this);
    // During this constructor, virtual calls, here and under RecalcFont, reach TConsole's own
    // versions. A derived class that overrides them has to repeat the work in its own constructor.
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
    scroll_.FitToGrid();
}

void TConsole::SetRows(int rows) {
    if (!screen_->SetRows(rows))
        return;
    GridResized();
    scroll_.FitToGrid();
}

void TConsole::SetColor(ColorValue color) {
    color_ = color;
    viewport()->update();
}

void TConsole::SetOptions(TConsoleOptions options) {
    // The device sees both the old and the new set. If the switch throws, options_ still holds the
    // old one.
    device_.SwitchStandardFiles(options_, options);
    options_ = options;
}

// ---- writing

void TConsole::Write(const char* buffer, std::uint32_t count) {
    // The hook takes the place of WriteText, so it has to call WriteText itself for text to
    // appear. Calling Write from the hook would lead straight back into it.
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

void TConsole::SetGrowLimit(long long cells) {
    screen_->SetGrowLimit(cells);
    GridResized();
    scroll_.FitToGrid();
}

void TConsole::GridRowsChanged() {
    scroll_.GridRowsChanged();
}

void TConsole::RowsScrolled(int rows) {
    view_.RowsScrolled(rows);
    scroll_.RowsScrolled(rows);
}

void TConsole::Clear() {
    screen_->Clear();
    scroll_.Home();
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
    // Growing comes first because the limits below use the new row count. In a fixed grid of 25
    // rows, moving 10 rows from 20 to 22 leaves min(10, 5, 3) = 3 rows, and rows 20 to 24 are
    // invalidated.
    screen_->GrowTo(to + count);
    count = std::min({count, Rows() - from, Rows() - to});
    if (count <= 0)
        return;
    screen_->MoveRows(from, to, count);
    view_.InvalidateRows(std::min(from, to), std::max(from, to) + count);
}

void TConsole::ClearRows(int from, int count) {
    from = std::max(from, 0);
    count = std::min(count, Rows() - from);
    if (count <= 0)
        return;
    // The rows are filled as one run that continues across row ends: 3 rows of 80 columns are 240
    // cells.
    screen_->FillCells(0, from, count * Cols(), ' ');
    view_.InvalidateRows(from, from + count);
}

void TConsole::RecalcFont() {
    // Zeroed sizes and an applied height of 0 make FontChanged measure again. They also keep the
    // old sizes from acting as a minimum in a console that otherwise only lets its cells grow.
    cellWidth_ = cellHeight_ = baseline_ = overhang_ = 0;
    appliedFont_.SetHeight(0);
    FontChanged();
}

void TConsole::FontChanged() {
    if (font_.Handle() != appliedFont_.Handle()) {
        const TextMetrics metrics = font_.Metrics();
        if (options_.Has(coFixedPitchOnly) && !metrics.fixedPitch) {
            // The name is kept for the message before the applied face replaces it.
            const QString refused = font_.Name();
            font_.SetName(appliedFont_.Name());
            throw EInvalidFont(consolemsg::FontRefusedPrefix + refused.toStdString() +
                               consolemsg::FontRefusedSuffix);
        }
        // appliedFont_ must still describe the previous font here: an override of SetMetrics
        // compares the two heights to tell a new size from a new face. Assigning first would make
        // them equal.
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
    // The larger of the font's own overhang and the excess of its widest character: with an
    // overhang of 1, a widest character of 11 and an average of 8, this is 3.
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

// ---- the window's events

void TConsole::PaintCells(QPainter& painter, const QRect& clip, const CellRange& cells) {
    // All cells share the font's colours, so one fill serves as the background for every row. With
    // cells of 8 by 16 and a baseline of 12, text from column 10 of row 2 starts at (80, 44).
    painter.fillRect(clip, ToQColor(font_.BkColor()));
    for (int r = cells.r0; r < cells.r1; ++r) {
        batches_.Clear();
        GlyphBatch& row = batches_.For(faces_.For(font_), font_.Color(), font_.Underline(), false);
        row.Add(QPointF(cells.c0 * cellWidth_, r * cellHeight_ + baseline_),
                screen_->RowData(cells.c0, r), cells.c1 - cells.c0,
                {cellWidth_, cellHeight_, baseline_});
        row.Draw(painter);
    }
}

void TConsole::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Decided once, so that the caret is dropped and placed as a pair around the new layout, which
    // can change where it belongs.
    const bool caret = hasFocus_ && (input_.Reading() || options_.Has(coFulltimeCursor));
    if (caret)
        DropCaret();
    UpdateLayout();
    if (caret)
        PlaceCaret();
}

void TConsole::paintEvent(QPaintEvent* event) {
    view_.Paint(*event);
}

void TConsole::scrollContentsBy(int, int) {
    scroll_.BarsMoved();
}

void TConsole::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateLayout();
}

bool TConsole::event(QEvent* event) {
    if (scroll_.HandleEvent(*event) || view_.HandleEvent(*event))
        return true;
    if (event->type() == QEvent::Paint) {
        // The base class draws the widget's frame first, so the focus frame comes out on top of
        // it.
        const bool done = QAbstractScrollArea::event(event);
        view_.PaintFocusFrame();
        return done;
    }
    return QAbstractScrollArea::event(event);
}

void TConsole::focusInEvent(QFocusEvent* event) {
    // Set before the caret is placed, and in focusOutEvent cleared only after it is dropped, so
    // the flag is true whenever either handler touches the caret.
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
