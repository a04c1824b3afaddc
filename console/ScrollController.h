#pragma once

#include "console/Pending.h"
#include "console/ViewScroll.h"

class QEvent;
class TConsole;

// Moves a console's view: scroll commands and keys, tracking the cursor, the scroll bars, and
// the window's pixels, which follow the view at once or, under lazy writing, once for all
// scrolls made before the event loop runs.
class ScrollController {
public:
    explicit ScrollController(TConsole& console)
        : console_(console) {}

    const ViewScroll& View() const { return view_; }
    bool ScrollPending(int* dc, int* dr) const;
    bool TrackPending() const { return trackPending_; }

    void UpdateLayout();
    void UpdateScrollBars();
    // Brings the view inside a grid of a new size.
    void FitToGrid();
    void ScrollTo(int col, int row);
    void ScrollBy(int dc, int dr);
    void TrackCursor();
    void RequestTrack();
    void ScrollCommand(int bar, int code, int position);
    // The view and the pixels go back to the top left, without a scroll.
    void Home();
    void RowsScrolled(int rows);
    // A growing grid took or dropped rows: the vertical range follows, the bar at once or,
    // under lazy writing, once when the window catches up, as rows may come with every line.
    void GridRowsChanged();
    // The bar follows rows that came under lazy writing.
    void CatchUpBars();
    // A scroll bar was moved by its user.
    void BarsMoved();
    // Carries out a waiting track or scroll; false for events of other kinds.
    bool HandleEvent(const QEvent& event);
    // Moves the pixels from the origin they were drawn at to the current one.
    void MovePixels();
    // A paint that comes before a waiting pixel move draws at the current origin, so the move
    // is dropped and the whole window is painted afresh.
    void CatchUpBeforePaint();

private:
    void HandleScrollBy(int dc, int dr);
    void SetBarsQuietly(int col, int row);

    TConsole& console_;
    ViewScroll view_;
    PendingScroll pendingScroll_;
    bool scrollEventQueued_ = false;
    bool trackPending_ = false;
    bool settingBars_ = false;
    bool barsBehind_ = false;
    // The origin that the window's pixels show; it differs from the view while a merged pixel
    // move waits. Like the view, it moves up with every ring turn.
    int pixelCol_ = 0;
    int pixelRow_ = 0;
};
