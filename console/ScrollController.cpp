#include "console/ScrollController.h"

#include "console/Console.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

bool ScrollController::ScrollPending(int* dc, int* dr) const {
    if (dc != nullptr)
        *dc = pendingScroll_.Cols();
    if (dr != nullptr)
        *dr = pendingScroll_.Rows();
    return pendingScroll_.Pending();
}

void ScrollController::UpdateLayout() {
    const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
    if (!console_.HasWindow() || cellWidth <= 0 || cellHeight <= 0)
        return;
    view_.Fit(console_.viewport()->width() / cellWidth, console_.viewport()->height() / cellHeight,
              console_.Cols(), console_.Rows());
    ScrollTo(std::min(view_.Col(), view_.MaxCol()), std::min(view_.Row(), view_.MaxRow()));
    UpdateScrollBars();
}

void ScrollController::FitToGrid() {
    // Without a window the ranges keep what the last layout gave, cut to the new grid.
    view_.CutTo(console_.Cols(), console_.Rows());
    ScrollTo(view_.Col(), view_.Row());
    UpdateLayout();
    console_.viewport()->update();
}

void ScrollController::GridRowsChanged() {
    if (!console_.HasWindow())
        return;
    view_.RowsChanged(console_.Rows());
    barsBehind_ = true;
    if (console_.Options().Has(coLazyWrite))
        console_.view_.RequestSync();
    else
        CatchUpBars();
}

void ScrollController::CatchUpBars() {
    if (!barsBehind_)
        return;
    barsBehind_ = false;
    ScrollTo(view_.Col(), view_.Row());
    UpdateScrollBars();
}

void ScrollController::SetBarsQuietly(int col, int row) {
    settingBars_ = true;
    console_.horizontalScrollBar()->setValue(col);
    console_.verticalScrollBar()->setValue(row);
    settingBars_ = false;
}

void ScrollController::UpdateScrollBars() {
    if (!console_.HasWindow())
        return;
    settingBars_ = true;
    // The upper end is at least 1, so both bars always show.
    console_.horizontalScrollBar()->setRange(0, std::max(1, view_.MaxCol()));
    console_.horizontalScrollBar()->setPageStep(std::max(1, view_.VisibleCols()));
    console_.verticalScrollBar()->setRange(0, std::max(1, view_.MaxRow()));
    console_.verticalScrollBar()->setPageStep(std::max(1, view_.VisibleRows()));
    settingBars_ = false;
    SetBarsQuietly(view_.Col(), view_.Row());
}

void ScrollController::BarsMoved() {
    if (settingBars_)
        return;
    ScrollTo(console_.horizontalScrollBar()->value(), console_.verticalScrollBar()->value());
    SetBarsQuietly(view_.Col(), view_.Row());
}

void ScrollController::ScrollTo(int col, int row) {
    if (!view_.MoveTo(col, row) || !console_.HasWindow())
        return;
    SetBarsQuietly(view_.Col(), view_.Row());
    // Under lazy writing the pixels move once for all scrolls made before the event loop runs;
    // nothing is painted in between, so the window shows the same as with a move per scroll.
    if (console_.Options().Has(coLazyWrite))
        console_.view_.RequestSync();
    else
        MovePixels();
}

void ScrollController::MovePixels() {
    const int col = view_.Col();
    const int row = view_.Row();
    const int oldCol = pixelCol_;
    const int oldRow = pixelRow_;
    pixelCol_ = col;
    pixelRow_ = row;
    if (col == oldCol && row == oldRow)
        return;
    QWidget& window = *console_.viewport();
    if (std::abs(col - oldCol) >= view_.VisibleCols() ||
        std::abs(row - oldRow) >= view_.VisibleRows()) {
        // Nothing that is shown now stays in view.
        window.update();
        return;
    }
    const int cellWidth = console_.CellWidth(), cellHeight = console_.CellHeight();
    const int overhang = console_.Overhang();
    const int visibleBottom = view_.VisibleRows() * cellHeight;
    QRect moved = window.rect();
    if (col > oldCol)
        moved.setLeft(moved.left() + overhang);
    if (row > oldRow)
        moved.setBottom(visibleBottom - 1);
    // Existing pixels move; Qt repaints what the move uncovered inside the moved area.
    window.scroll((oldCol - col) * cellWidth, (oldRow - row) * cellHeight, moved);

    const int height = window.height();
    if (row > oldRow) {
        // The partial row at the bottom was not moved up into view: paint it afresh.
        window.update(QRect(moved.left(), visibleBottom, moved.width(), height - visibleBottom));
    }
    if (overhang > 0 && col != oldCol) {
        const int width = col < oldCol ? (oldCol - col) * cellWidth + overhang : overhang;
        window.update(QRect(0, 0, width, height));
    }
}

void ScrollController::CatchUpBeforePaint() {
    if (pixelCol_ == view_.Col() && pixelRow_ == view_.Row())
        return;
    pixelCol_ = view_.Col();
    pixelRow_ = view_.Row();
    console_.viewport()->update();
}

void ScrollController::HandleScrollBy(int dc, int dr) {
    ScrollTo(view_.Col() + dc, view_.Row() + dr);
}

void ScrollController::ScrollBy(int dc, int dr) {
    if (console_.Options().Has(coLazyWrite) && console_.HasWindow()) {
        // The waiting scroll is taken back and merged with this one. Its event stays queued
        // and carries whatever is pending when it arrives, which saves removing and posting
        // an event for every line written.
        if (pendingScroll_.Merge(dc, dr, view_.MergeColLimit(console_.Cols()),
                                 view_.MergeRowLimit(console_.Rows()))) {
            if (pendingScroll_.Pending() && !scrollEventQueued_) {
                scrollEventQueued_ = true;
                QCoreApplication::postEvent(&console_, new QEvent(TConsole::UM_SCROLLBY));
            }
            return;
        }
    }
    HandleScrollBy(dc, dr);
}

void ScrollController::TrackCursor() {
    ScrollTo(view_.TrackCol(console_.CursorCol()), view_.TrackRow(console_.CursorRow()));
}

void ScrollController::RequestTrack() {
    if (console_.Options().Has(coLazyWrite) && console_.HasWindow()) {
        if (!trackPending_) {
            trackPending_ = true;
            QCoreApplication::postEvent(&console_, new QEvent(TConsole::UM_TRACKCURSOR));
        }
        return;
    }
    TrackCursor();
}

void ScrollController::ScrollCommand(int bar, int code, int position) {
    const int value = view_.CommandTarget(bar, code, position);
    if (bar == sbHorizontal)
        ScrollTo(value, view_.Row());
    else
        ScrollTo(view_.Col(), value);
}

void ScrollController::Home() {
    view_.Home();
    pixelCol_ = pixelRow_ = 0;
    SetBarsQuietly(0, 0);
}

void ScrollController::RowsScrolled(int rows) {
    // The view keeps naming the text its pixels show until the scroll catches up.
    view_.RowsScrolled(rows);
    pixelRow_ -= rows;
    ScrollBy(0, rows);
}

bool ScrollController::HandleEvent(const QEvent& event) {
    if (event.type() == TConsole::UM_TRACKCURSOR) {
        trackPending_ = false;
        TrackCursor();
        return true;
    }
    if (event.type() == TConsole::UM_SCROLLBY) {
        scrollEventQueued_ = false;
        int dc = 0, dr = 0;
        if (pendingScroll_.Take(dc, dr))
            HandleScrollBy(dc, dr);
        return true;
    }
    return false;
}
