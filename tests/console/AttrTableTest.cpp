// The attribute table of a colour screen, without a window.
#include "console/ColorScreen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// A screen of 10 by 4 gives 40 cells, the total that the reference counts in these tests add up
// to.
struct SmallScreen : ::testing::Test {
    SmallScreen() {
        screen.SetCols(10);
        screen.SetRows(4);
    }

    void Write(const std::string& text) {
        screen.WriteText(text.data(), static_cast<std::uint32_t>(text.size()));
    }

    // Only for a live slot: GetAttr returns null for a freed one, which is what Free tests.
    std::int32_t Refs(int slot) const { return screen.Attrs().GetAttr(slot)->RefCount; }
    bool Free(int slot) const { return screen.Attrs().GetAttr(slot) == nullptr; }

    // Invariants: every cell names a live attribute and the counts add up to the cells.
    void ExpectConsistent() const {
        // Recounts the references from the cells themselves, one tally for each slot, to compare
        // with the counts the table keeps.
        std::vector<std::int32_t> counted(static_cast<std::size_t>(screen.Attrs().SlotCount()));
        for (int r = 0; r < screen.Rows(); ++r) {
            for (int c = 0; c < screen.Cols(); ++c) {
                const std::int32_t a = screen.AttrCellAt(c, r);
                ASSERT_NE(screen.Attrs().GetAttr(a), nullptr);
                ++counted[static_cast<std::size_t>(a)];
            }
        }
        for (int slot = 0; slot < screen.Attrs().SlotCount(); ++slot) {
            // Freed slots have no count to read. A cell that still names one has already failed
            // the assertion above.
            if (!Free(slot)) {
                EXPECT_EQ(Refs(slot), counted[static_cast<std::size_t>(slot)]) << slot;
            }
        }
    }

    // Declared before the screen, which is built on it; colours set here later apply to the next
    // write.
    TFixedFont pen;
    ColorScreen screen{pen};
};

constexpr ColorValue Red = MakeColor(255, 0, 0);
constexpr ColorValue Blue = MakeColor(0, 0, 255);
constexpr ColorValue Green = MakeColor(0, 128, 0);

} // namespace

TEST_F(SmallScreen, SlotsAreCountedFreedAndReusedMostRecentFirst) {
    ASSERT_EQ(screen.Attrs().SlotCount(), 1);
    EXPECT_EQ(Refs(0), 40);

    pen.SetColor(Red);
    Write("x");
    EXPECT_EQ(Refs(1), 1);
    EXPECT_EQ(Refs(0), 39);
    pen.SetColor(Blue);
    Write("y");
    EXPECT_EQ(Refs(2), 1);
    EXPECT_EQ(Refs(0), 38);
    ExpectConsistent();

    // Clearing refills all 40 cells with the current blue of slot 2. Red's only cell is the first,
    // so slot 1 is freed early, while slot 0 lasts until the final cell.
    screen.Clear();
    EXPECT_TRUE(Free(0));
    EXPECT_TRUE(Free(1));
    EXPECT_EQ(Refs(2), 40);
    EXPECT_EQ(screen.Attrs().FreeHead(), 0) << "slot 0 was freed last";

    const ColorValue next[] = {Green, Red, Black};
    // Green takes slot 0 from the head of the free list and red the next, slot 1. The list is then
    // empty, so black gets the new slot 3.
    const int expectedSlots[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        pen.SetColor(next[i]);
        Write("z");
        EXPECT_EQ(screen.AttrCellAt(i, 0), expectedSlots[i]);
    }
    ExpectConsistent();
}

TEST_F(SmallScreen, RewritingInTheSameColoursCreatesNothing) {
    pen.SetColor(Red);
    Write("ab");
    const int slotCount = screen.Attrs().SlotCount();
    const int red = screen.AttrCellAt(0, 0);
    // The carriage return goes back to column 0, so the same two cells are overwritten and the
    // counts must stay at 2 and 38.
    Write("\rab");
    EXPECT_EQ(screen.Attrs().SlotCount(), slotCount);
    EXPECT_EQ(Refs(red), 2);
    EXPECT_EQ(Refs(0), 38);
    ExpectConsistent();
}

TEST_F(SmallScreen, OnlyTheFinalColoursAreInternedAndStyleMakesANewAttribute) {
    pen.SetBkColor(Red);
    pen.SetColor(Blue);
    Write("a");
    // The initial attribute plus blue on red: the state between the two setters, with only the
    // background changed, must not take a slot.
    EXPECT_EQ(screen.Attrs().SlotCount(), 2);
    pen.SetStyle(true, false);
    Write("b");
    EXPECT_EQ(screen.Attrs().SlotCount(), 3);
    EXPECT_NE(screen.AttrCellAt(0, 0), screen.AttrCellAt(1, 0));
    EXPECT_TRUE(screen.Attrs().GetAttr(screen.AttrCellAt(1, 0))->Bold());
    ExpectConsistent();
}

TEST_F(SmallScreen, RingTurnAndBackspaceTakeTheCurrentAttribute) {
    pen.SetColor(Red);
    // Three line feeds reach the bottom row and the last two turn the ring, so row 3 is a fresh
    // row filled in the pen's red.
    Write("abc\b\r\n\n\n\n\n");
    ExpectConsistent();
    const std::int32_t red = screen.AttrCellAt(0, 3);
    EXPECT_EQ(screen.Attrs().GetAttr(red)->Color(), Red);
}

// Colours written back and forth over the same cells, their slots freed and taken by other
// colours between the rounds: every cell keeps the colours it was last written in.
TEST_F(SmallScreen, ColoursThatComeBackFindTheirOwnAttributes) {
    const ColorValue colours[] = {Red, Blue, Green, Black};
    const auto colourOf = [&](int round, int cell) {
        // Round 0 changes colour at every cell, round 1 at every second, and so on, each starting
        // one colour later. Round 2, cell 7: 7 / 3 + 2 = 4, modulo 4 is 0, red.
        return colours[static_cast<std::size_t>((cell / (round + 1) + round) % 4)];
    };
    for (int round = 0; round < 6; ++round) {
        screen.SetCursor(0, 0);
        // Stops one short of the 40 cells, so that filling the bottom corner can't move the rows
        // under the check.
        for (int cell = 0; cell < 39; ++cell) {
            pen.SetColor(colourOf(round, cell));
            Write("x");
        }
        // Checked only after the whole round, so that a slot reused too early shows up in cells
        // written before it. Cell 23 is column 3 of row 2.
        for (int cell = 0; cell < 39; ++cell) {
            const TAttr* attr = screen.Attrs().GetAttr(screen.AttrCellAt(cell % 10, cell / 10));
            EXPECT_EQ(attr->Color(), colourOf(round, cell)) << round << ": " << cell;
        }
        ExpectConsistent();
    }
}
