#pragma once

#include "console/Pending.h"

#include <QString>

class QEvent;
class QPainter;
class QPaintEvent;
class QRect;
class TConsole;

// Columns [c0, c1) and rows [r0, r1) of the grid.
struct CellRange {
    int c0, c1, r0, r1;
};

// What a console's window shows: it paints the cells in view with the caret over them, and
// asks for the cells that writing changed to be painted again, at once or, under lazy writing,
// together when the event loop next runs.
class ConsoleView {
public:
    explicit ConsoleView(TConsole& console)
        : console_(console) {}

    bool CaretShown() const { return caretShown_; }
    // The text in view, one line per visible row, without trailing blanks.
    QString VisibleText() const;

    void InvalidateCells(int row, int from, int to);
    // Rows [from, to), their whole width.
    void InvalidateRows(int from, int to);
    // The ring turned: what waits to be painted moved up with the text.
    void RowsScrolled(int rows) { damage_.ScrollUp(rows); }
    // Asks once for the window to catch up with the view and the changed cells.
    void RequestSync();
    // Brings the window up to date; false for events of other kinds.
    bool HandleEvent(const QEvent& event);

    void PlaceCaret();
    void DropCaret();
    void Paint(const QPaintEvent& event);
    // The frame that tells where the keys go, over the whole console.
    void PaintFocusFrame();

private:
    // One pixel move for all scrolls since, then one invalidation for all changed spans.
    void SyncWindow();
    void FillOutsideGrid(QPainter& painter, QRect& logicalClip) const;
    void PaintCaret(QPainter& painter) const;
    QRect LogicalClip(const QRect& clientRect) const;
    // The cells a paint of this logical clip draws; it starts left of the clip by the overhang,
    // to repaint glyphs that reach in from the cell before.
    CellRange CellsToPaint(const QRect& logicalClip) const;

    TConsole& console_;
    // The cells written under lazy writing that the window has not yet been asked to repaint.
    Damage damage_;
    bool syncQueued_ = false;
    bool caretShown_ = false;
};
