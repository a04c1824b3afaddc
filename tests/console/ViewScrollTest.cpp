// The arithmetic of the console's view, without a window: 60 x 11 whole cells over 80 x 50.
#include "console/ViewScroll.h"

#include <gtest/gtest.h>

namespace {

ViewScroll WindowOverGrid() {
    ViewScroll view;
    view.Fit(60, 11, 80, 50);
    return view;
}

} // namespace

TEST(ViewScroll, ScrollCommandsFromTheMiddle) {
    struct CommandCase {
        const char* name;
        int bar, code, position;
        int col, row;
    };
    const CommandCase cases[] = {
        {"line left", sbHorizontal, SB_LINEUP, 0, 9, 20},
        {"line down", sbVertical, SB_LINEDOWN, 0, 10, 21},
        {"a horizontal page is half the visible columns", sbHorizontal, SB_PAGEDOWN, 0, 20, 20},
        {"a vertical page is all the visible rows", sbVertical, SB_PAGEUP, 0, 10, 9},
        {"a page past the start stops there", sbHorizontal, SB_PAGEUP, 0, 0, 20},
        {"the thumb is clamped to the range", sbVertical, SB_THUMBTRACK, 100, 10, 39},
        {"thumb position", sbHorizontal, SB_THUMBPOSITION, 3, 3, 20},
        {"top", sbVertical, SB_TOP, 0, 10, 0},
        {"bottom is the range", sbHorizontal, SB_BOTTOM, 0, 20, 20},
        {"the end of a scroll does nothing", sbVertical, 8, 5, 10, 20},
    };
    for (const CommandCase& c : cases) {
        ViewScroll view = WindowOverGrid();
        ASSERT_TRUE(view.MoveTo(10, 20));
        const int target = view.CommandTarget(c.bar, c.code, c.position);
        if (c.bar == sbHorizontal)
            view.MoveTo(target, view.Row());
        else
            view.MoveTo(view.Col(), target);
        EXPECT_EQ(view.Col(), c.col) << c.name;
        EXPECT_EQ(view.Row(), c.row) << c.name;
    }
}

TEST(ViewScroll, RangesTrackingAndRingTurns) {
    ViewScroll view = WindowOverGrid();
    EXPECT_EQ(view.MaxCol(), 20);
    EXPECT_EQ(view.MaxRow(), 39);
    EXPECT_FALSE(view.MoveTo(-5, -1)) << "clamped to where it is";

    // The cursor inside the whole visible cells keeps the view; one row below moves it one row,
    // one column right of them one column.
    EXPECT_EQ(view.TrackRow(10), 0);
    EXPECT_EQ(view.TrackRow(11), 1);
    EXPECT_EQ(view.TrackCol(60), 1);
    ASSERT_TRUE(view.MoveTo(20, 30));
    EXPECT_EQ(view.TrackCol(5), 5) << "a cursor left of the view brings the view to it";
    EXPECT_EQ(view.TrackRow(2), 2);

    // A ring turn moves the origin up with the text, past row 0 if need be, until a move
    // brings it back into range.
    view.Home();
    view.RowsScrolled(1);
    EXPECT_EQ(view.Row(), -1);
    EXPECT_TRUE(view.MoveTo(view.Col(), view.Row() + 1));
    EXPECT_EQ(view.Row(), 0);

    // Scrolls wait merged below half the window, or half the grid when that is smaller.
    EXPECT_EQ(view.MergeColLimit(80), 30);
    EXPECT_EQ(view.MergeRowLimit(50), 5);
    EXPECT_EQ(view.MergeRowLimit(4), 2);

    // A smaller grid only narrows the ranges of the last window; a grid that fits has none.
    view.CutTo(70, 60);
    EXPECT_EQ(view.MaxCol(), 10);
    EXPECT_EQ(view.MaxRow(), 39);
    view.Fit(60, 11, 40, 5);
    EXPECT_EQ(view.MaxCol(), 0);
    EXPECT_EQ(view.MaxRow(), 0);
}
