// What a screen reports to its host, and how the window's pending work merges.
#include "console/Pending.h"
#include "console/Screen.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Writes every report down, one word and its numbers each.
struct RecordingHost final : ScreenHost {
    std::string log;
    void CellsChanged(int row, int fromCol, int toCol) override {
        log += "changed " + std::to_string(row) + " " + std::to_string(fromCol) + "-" +
               std::to_string(toCol) + "; ";
    }
    void RowsScrolled(int rows) override { log += "scrolled " + std::to_string(rows) + "; "; }
    void Bell() override { log += "bell; "; }
};

} // namespace

// Each case writes into a 4 x 2 screen after a start and reads the reports of the write alone.
TEST(ScreenReports, SpansScrollsAndBells) {
    struct ReportCase {
        const char* name;
        std::string start;
        std::string bytes;
        std::string log;
    };
    const ReportCase cases[] = {
        {"one span per row written", "", "ab", "changed 0 0-2; "},
        {"CR ends a span", "", "ab\rc", "changed 0 0-2; changed 0 0-1; "},
        {"wrap reports before the next row", "", "abcde", "changed 0 0-4; changed 1 0-1; "},
        {"backspace widens the span left", "abc", "\bx", "changed 0 2-3; "},
        {"ring turn after the span", "\r\n", "ab\r\n", "changed 1 0-2; scrolled 1; "},
        {"bell", "", "\a", "bell; "},
        {"nothing written, nothing reported", "", "\x01", ""},
    };
    for (const ReportCase& c : cases) {
        RecordingHost host;
        Screen screen(&host);
        screen.SetCols(4);
        screen.SetRows(2);
        screen.WriteText(c.start.data(), static_cast<std::uint32_t>(c.start.size()));
        host.log.clear();
        screen.WriteText(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        EXPECT_EQ(host.log, c.log) << c.name;
    }
}

TEST(PendingWork, DamageIsOneBoxThatFollowsTheRing) {
    Damage damage;
    EXPECT_TRUE(damage.Empty());
    EXPECT_TRUE(damage.Add(5, 3, 7)) << "the first span asks for a sync";
    EXPECT_FALSE(damage.Add(6, 1, 4));
    EXPECT_FALSE(damage.Add(4, 6, 9));
    EXPECT_EQ(damage.ColFrom(), 1);
    EXPECT_EQ(damage.ColTo(), 9);
    EXPECT_EQ(damage.RowFrom(), 4);
    EXPECT_EQ(damage.RowTo(), 6);
    damage.ScrollUp(2);
    EXPECT_EQ(damage.RowFrom(), 2);
    EXPECT_EQ(damage.RowTo(), 4);
    damage.Reset();
    EXPECT_TRUE(damage.Empty());
    EXPECT_TRUE(damage.Add(0, 2, 3));
    EXPECT_EQ(damage.RowFrom(), 0) << "a new box starts afresh";
}

// With a limit of 5 rows (11 visible rows): four single-row scrolls wait merged, the fifth is
// due at once with all five; a scroll and its reverse leave nothing waiting.
TEST(PendingWork, ScrollsMergeUnderTheLimit) {
    PendingScroll pending;
    for (int i = 1; i <= 4; ++i) {
        int dc = 0, dr = 1;
        EXPECT_TRUE(pending.Merge(dc, dr, 30, 5)) << i;
        EXPECT_EQ(pending.Rows(), i);
    }
    int dc = 0, dr = 1;
    EXPECT_FALSE(pending.Merge(dc, dr, 30, 5));
    EXPECT_EQ(dr, 5);
    EXPECT_FALSE(pending.Pending());

    dc = 2, dr = 0;
    EXPECT_TRUE(pending.Merge(dc, dr, 30, 5));
    dc = -2, dr = 0;
    EXPECT_TRUE(pending.Merge(dc, dr, 30, 5));
    EXPECT_FALSE(pending.Pending()) << "a scroll and its reverse cancel";

    dc = 0, dr = -3;
    EXPECT_TRUE(pending.Merge(dc, dr, 30, 5));
    EXPECT_TRUE(pending.Take(dc, dr));
    EXPECT_EQ(dr, -3);
    EXPECT_FALSE(pending.Take(dc, dr)) << "taken once";
}
