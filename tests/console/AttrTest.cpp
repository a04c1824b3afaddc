/*
 * Checks how a console's cells share attributes of colour and style, kept in numbered slots with a
 * reference count. The tests change the font, write text, and then read back which slot a cell
 * names, how many cells use a slot and which slots are free. After most of these steps the fixture
 * recounts the whole grid, so a count that drifts shows up even where no single slot is checked.
 * The last test leaves the attributes and follows the cell size through changes of face and style.
 */
#include "console/ColorConsole.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {

struct SmallConsole : ::testing::Test {
    SmallConsole() {
        // Ten columns by four rows give 40 cells, the total that the expected counts are worked
        // out from.
        console.SetCols(10);
        console.SetRows(4);
    }

    // Follows the pointer unchecked, so it needs a live slot; ask Free first when a slot may be
    // empty.
    std::int32_t Refs(int slot) const { return console.Attrs().GetAttr(slot)->RefCount; }
    bool Free(int slot) const { return console.Attrs().GetAttr(slot) == nullptr; }

    // Invariants: every cell names a live attribute and the counts add up to the cells.
    void ExpectConsistent() const {
        std::vector<std::int32_t> counted(static_cast<std::size_t>(console.Attrs().SlotCount()));
        for (int r = 0; r < console.Rows(); ++r) {
            for (int c = 0; c < console.Cols(); ++c) {
                const std::int32_t a = console.AttrCellAt(c, r);
                // A failed ASSERT leaves this helper, not the calling test, and it stops before a
                // dead slot is counted.
                ASSERT_NE(console.Attrs().GetAttr(a), nullptr);
                ++counted[static_cast<std::size_t>(a)];
            }
        }
        for (int slot = 0; slot < console.Attrs().SlotCount(); ++slot) {
            if (!Free(slot)) {
                EXPECT_EQ(Refs(slot), counted[static_cast<std::size_t>(slot)]) << slot;
            }
        }
    }

    TColorConsole console;
};

constexpr ColorValue Red = MakeColor(255, 0, 0);
constexpr ColorValue Blue = MakeColor(0, 0, 255);
constexpr ColorValue Green = MakeColor(0, 128, 0);

} // namespace

TEST_F(SmallConsole, SlotsAreCountedFreedAndReusedMostRecentFirst) {
    ASSERT_EQ(console.Attrs().SlotCount(), 1);
    EXPECT_EQ(Refs(0), 40);

    console.Font().SetColor(Red);
    console.WriteString("x");
    EXPECT_EQ(Refs(1), 1);
    EXPECT_EQ(Refs(0), 39);
    console.Font().SetColor(Blue);
    console.WriteString("y");
    EXPECT_EQ(Refs(2), 1);
    EXPECT_EQ(Refs(0), 38);
    ExpectConsistent();

    // Clear gives all 40 cells the attribute of the last write, blue in slot 2, so slots 0 and 1
    // lose their last users.
    console.Clear();
    EXPECT_TRUE(Free(0));
    EXPECT_TRUE(Free(1));
    EXPECT_EQ(Refs(2), 40);
    EXPECT_EQ(console.Attrs().FreeHead(), 0) << "slot 0 was freed last";

    const ColorValue next[] = {Green, Red, Black};
    // Freed slots come back last in, first out: green takes 0 and red takes 1. Slot 2 still serves
    // the other cells, so black has to grow the table to slot 3.
    const int expectedSlots[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        console.Font().SetColor(next[i]);
        console.WriteString("z");
        EXPECT_EQ(console.AttrCellAt(i, 0), expectedSlots[i]);
    }
    ExpectConsistent();
}

TEST_F(SmallConsole, RewritingInTheSameColoursCreatesNothing) {
    console.Font().SetColor(Red);
    console.WriteString("ab");
    const int slotCount = console.Attrs().SlotCount();
    const int red = console.AttrCellAt(0, 0);
    // The carriage return goes back to column 0 of the same row, so the same two cells are written
    // again and the count stays 2 instead of reaching 4.
    console.WriteString("\rab");
    EXPECT_EQ(console.Attrs().SlotCount(), slotCount);
    EXPECT_EQ(Refs(red), 2);
    EXPECT_EQ(Refs(0), 38);
    ExpectConsistent();
}

TEST_F(SmallConsole, OnlyTheFinalColoursAreInternedAndStyleMakesANewAttribute) {
    console.Font().SetBkColor(Red);
    console.Font().SetColor(Blue);
    // Two font changes came before this write, yet only blue on red is stored: the table goes from
    // one slot to two, not three.
    console.WriteString("a");
    EXPECT_EQ(console.Attrs().SlotCount(), 2);
    console.Font().SetStyle(true, false);
    console.WriteString("b");
    EXPECT_EQ(console.Attrs().SlotCount(), 3);
    EXPECT_NE(console.AttrCellAt(0, 0), console.AttrCellAt(1, 0));
    EXPECT_TRUE(console.Attrs().GetAttr(console.AttrCellAt(1, 0))->Bold());
    ExpectConsistent();
}

TEST_F(SmallConsole, RingTurnAndBackspaceTakeTheCurrentAttribute) {
    console.Font().SetColor(Red);
    // Three of the five line feeds take the cursor from row 0 to row 3, and the other two turn the
    // ring. Row 3 then holds no written text, but its fresh blanks carry red.
    console.WriteString("abc\b\r\n\n\n\n\n");
    ExpectConsistent();
    const std::int32_t red = console.AttrCellAt(0, 3);
    EXPECT_EQ(console.Attrs().GetAttr(red)->Color(), Red);
}

TEST_F(SmallConsole, SameSizeFaceChangeOnlyWidensCells) {
    // Cells taken from a proportional face, whose average character is narrower than the
    // fixed-pitch face's at the same size.
    console.SetOptions(console.Options().Without(coFixedPitchOnly));
    console.Font().SetName(QStringLiteral("DejaVu Sans"));
    console.Reset();
    const int narrowWidth = console.CellWidth();
    const int narrowHeight = console.CellHeight();
    const int narrowBaseline = console.Baseline();
    // A separate font measures the wide face at the console's height, so the expected sizes do not
    // come from the console under test.
    TFixedFont wideFace;
    wideFace.SetName(QStringLiteral("Courier"));
    wideFace.SetHeight(console.Font().Height());
    const TextMetrics wide = wideFace.Metrics();
    ASSERT_GT(wide.averageWidth, narrowWidth) << "the case needs a face wider than the first";

    console.Font().SetName(wideFace.Name());
    EXPECT_EQ(console.CellWidth(), wide.averageWidth);
    // Height and baseline each take the larger of the two faces, independently of the width.
    EXPECT_EQ(console.CellHeight(), std::max(narrowHeight, wide.height + wide.externalLeading));
    EXPECT_EQ(console.Baseline(), std::max(narrowBaseline, wide.ascent));
    for (const std::int32_t w : console.CellWidths())
        EXPECT_EQ(w, wide.averageWidth);

    // Back to the narrower face, then a style: the cells stay as wide as they became.
    console.Font().SetName(QStringLiteral("DejaVu Sans"));
    console.Font().SetStyle(true, false);
    EXPECT_EQ(console.CellWidth(), wide.averageWidth) << "cells never shrink on a face change";
    for (const std::int32_t w : console.CellWidths())
        EXPECT_EQ(w, wide.averageWidth);
    console.Font().SetStyle(false, false);
    // Reset measures the cells anew and is what lets them shrink. The style goes off first, so
    // that the font is the one measured at the start.
    console.Reset();
    EXPECT_EQ(console.CellWidth(), narrowWidth);
    EXPECT_EQ(console.CellHeight(), narrowHeight);
}
