// The screen model on its own: no window and no application object.
#include "tests/console/ScreenScript.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

constexpr ColorValue Red = MakeColor(255, 0, 0);
constexpr ColorValue Blue = MakeColor(0, 0, 255);

// The pens the scripts name: 'd' is a new font's, the others change colours or style.
const std::vector<PenSpec> Pens = {
    {'d', Black, White},
    {'r', Red, White},
    {'b', Blue, Red},
    {'u', Black, White, true, true},
};

const PenSpec& Pen(char letter) {
    return *std::find_if(Pens.begin(), Pens.end(),
                         [letter](const PenSpec& p) { return p.letter == letter; });
}

// Each case: steps in, then the expected rows (right spaces trimmed), the attribute letters of
// the same rows (right 'd's trimmed; empty to skip) and the cursor.
struct ScreenCase {
    const char* name;
    TConsoleLineBreak lineBreak;
    std::vector<ScriptStep> steps;
    std::vector<std::string> rows;
    std::vector<std::string> attrs;
    int cursorCol;
    int cursorRow;
};

std::string TrimmedAttrs(std::string row) {
    row.erase(row.find_last_not_of('d') + 1);
    return row;
}

void RunScript(const ScreenCase& c) {
    TFixedFont pen;
    ColorScreen screen(pen);
    screen.SetLineBreak(c.lineBreak);
    for (const ScriptStep& step : c.steps) {
        if (step.pen != '\0')
            TakePen(pen, Pen(step.pen));
        screen.WriteText(step.bytes.data(), static_cast<std::uint32_t>(step.bytes.size()));
    }
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        EXPECT_EQ(Trimmed(screen.RowText(static_cast<int>(r))), c.rows[r])
            << c.name << " row " << r;
    for (std::size_t r = 0; r < c.attrs.size(); ++r)
        EXPECT_EQ(TrimmedAttrs(AttrRow(screen, static_cast<int>(r), Pens)), c.attrs[r])
            << c.name << " attributes of row " << r;
    EXPECT_EQ(screen.CursorCol(), c.cursorCol) << c.name;
    EXPECT_EQ(screen.CursorRow(), c.cursorRow) << c.name;
}

} // namespace

TEST(Screen, WriteScript) {
    const auto CRLF = TConsoleLineBreak::CRLF, LF = TConsoleLineBreak::LF,
               CR = TConsoleLineBreak::CR;
    const std::string eighty(80, 'x');
    const ScreenCase cases[] = {
        {"plain", CRLF, {{0, "abc"}}, {"abc"}, {}, 3, 0},
        {"wrap at the last column", CRLF, {{0, eighty}}, {eighty, ""}, {}, 0, 1},
        {"wrap then CR LF", CRLF, {{0, eighty + "\r\n"}}, {eighty, "", ""}, {}, 0, 2},
        {"LF keeps the column", CRLF, {{0, "ab\nc"}}, {"ab", "  c"}, {}, 3, 1},
        {"LF mode", LF, {{0, "ab\nc"}}, {"ab", "c"}, {}, 1, 1},
        {"CR mode", CR, {{0, "ab\rc"}}, {"ab", "c"}, {}, 1, 1},
        {"CR in CRLF mode", CRLF, {{0, "ab\rc"}}, {"cb"}, {}, 1, 0},
        {"backspace blanks", CRLF, {{0, "ab\b"}}, {"a"}, {}, 1, 0},
        {"backspace at column 0", CRLF, {{0, "\bx"}}, {"x"}, {}, 1, 0},
        {"tab, form feed and codes dropped",
         CRLF,
         {{0, "a\tb\f\x02\x03\x1f"
              "c"}},
         {"abc"},
         {},
         3,
         0},
        {"bell stores nothing",
         CRLF,
         {{0, "a\x07"
              "b"}},
         {"ab"},
         {},
         2,
         0},
        // Attributes: every stored or blanked cell takes the pen in force.
        {"cells keep their pen",
         CRLF,
         {{'r', "ab"}, {'b', "cd"}, {'d', "e"}},
         {"abcde"},
         {"rrbb"},
         5,
         0},
        {"backspace blanks in the pen", CRLF, {{'r', "abc"}, {'u', "\b"}}, {"ab"}, {"rru"}, 2, 0},
        {"the pen's style counts", CRLF, {{'r', "a"}, {'u', "b"}}, {"ab"}, {"ru"}, 2, 0},
        {"a wrapped row keeps its pen",
         CRLF,
         {{'b', eighty + "y"}},
         {eighty, "y"},
         {std::string(80, 'b'), "b"},
         1,
         1},
    };
    for (const ScreenCase& c : cases)
        RunScript(c);
}

TEST(Screen, RingDropsTheOldestRows) {
    TFixedFont pen;
    ColorScreen screen(pen);
    screen.SetRows(10);
    for (int i = 0; i < screen.Rows() + 5; ++i) {
        const std::string line = "L" + std::to_string(i) + "\r\n";
        screen.WriteText(line.data(), static_cast<std::uint32_t>(line.size()));
    }
    // Rows + 5 line feeds: the first six lines are gone, the rest in order, the last row blank.
    for (int r = 0; r < screen.Rows() - 1; ++r)
        EXPECT_EQ(Trimmed(screen.RowText(r)), "L" + std::to_string(r + 6));
    EXPECT_EQ(Trimmed(screen.RowText(9)), "");
    EXPECT_EQ(screen.RingTop(), 6);
    EXPECT_EQ(screen.CursorRow(), 9);
}

// Each case shrinks (or grows) a screen whose cursor stands at (3, 49) with the ring turned 11
// times; the grid comes back blank, with the cursor and the ring inside it, and writing goes on
// inside the grid.
TEST(Screen, ResizingAfterTextKeepsTheCursorAndTheRingInside) {
    struct SizeCase {
        int cols;
        int rows;
        int cursorCol;
        int cursorRow;
    };
    const SizeCase cases[] = {
        {80, 10, 3, 9}, {2, 50, 1, 49}, {1, 2, 0, 1}, {5, 7, 3, 6}, {120, 60, 3, 49},
    };
    const auto write = [](Screen& screen, const std::string& text) {
        screen.WriteText(text.data(), static_cast<std::uint32_t>(text.size()));
    };
    for (const SizeCase& c : cases) {
        const std::string name = std::to_string(c.cols) + " x " + std::to_string(c.rows);
        TFixedFont pen;
        ColorScreen screen(pen);
        screen.SetRows(50);
        for (int i = 0; i < 60; ++i)
            write(screen, "line " + std::to_string(i) + "\r\n");
        write(screen, "abc");
        ASSERT_EQ(screen.RingTop(), 11);

        screen.SetCols(c.cols);
        screen.SetRows(c.rows);
        EXPECT_EQ(screen.CursorCol(), c.cursorCol) << name;
        EXPECT_EQ(screen.CursorRow(), c.cursorRow) << name;
        EXPECT_LT(screen.RingTop(), c.rows) << name;
        for (int r = 0; r < c.rows; ++r)
            ASSERT_EQ(Trimmed(screen.RowText(r)), "") << name << " row " << r;

        write(screen, "x");
        std::string grid;
        for (int r = 0; r < c.rows; ++r)
            grid += screen.RowText(r);
        EXPECT_EQ(std::count(grid.begin(), grid.end(), 'x'), 1) << name << ": written inside";
        // Rows x Cols further line feeds turn the whole ring; every cell keeps a live attribute.
        for (int i = 0; i < c.rows + 1; ++i)
            write(screen, std::string(static_cast<std::size_t>(c.cols), 'z'));
        EXPECT_LT(screen.CursorRow(), c.rows) << name;
        std::int64_t cells = 0;
        for (int slot = 0; slot < screen.Attrs().SlotCount(); ++slot)
            if (const TAttr* a = screen.Attrs().GetAttr(slot))
                cells += a->RefCount;
        EXPECT_EQ(cells, static_cast<std::int64_t>(c.cols) * c.rows) << name;
    }
}

TEST(Screen, SizesWithoutCellsOrBeyondAnIndexAreRefused) {
    struct RefusedCase {
        bool cols;
        int value;
        const char* message;
    };
    const RefusedCase cases[] = {
        {true, 0, "TConsole.SetCols: Cols must be at least 1, not 0"},
        {true, -80, "TConsole.SetCols: Cols must be at least 1, not -80"},
        {false, 0, "TConsole.SetRows: Rows must be at least 1, not 0"},
        {false, std::numeric_limits<int>::min(),
         "TConsole.SetRows: Rows must be at least 1, not -2147483648"},
        {false, 2'000'000'000,
         "TConsole.SetRows: 40000 x 2000000000 cells are more than a console can hold"},
    };
    TFixedFont pen;
    ColorScreen screen(pen);
    screen.SetCols(40000);
    screen.SetRows(3);
    screen.WriteText("ab", 2);
    for (const RefusedCase& c : cases) {
        try {
            if (c.cols)
                screen.SetCols(c.value);
            else
                screen.SetRows(c.value);
            ADD_FAILURE() << c.message << ": no error";
        } catch (const EInvalidGridSize& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(screen.Cols(), 40000) << c.message;
        EXPECT_EQ(screen.Rows(), 3) << c.message;
        EXPECT_EQ(Trimmed(screen.RowText(0)), "ab") << "nothing changed: " << c.message;
    }
}

TEST(Screen, OptionSetsAreStoredAsTheirBytes) {
    EXPECT_EQ(TConsoleOptions(149),
              TConsoleOptions({coAutoTracking, coCheckBreak, coLazyWrite, coFixedPitchOnly}));
    EXPECT_EQ(DefaultConsoleOptions.Bits(), 149);
    EXPECT_EQ(PreviewConsoleOptions.Bits(), 85);
}

// Rows "a" to "f" (the odd ones red on white) on a 2 x 6 screen whose ring has turned, so that
// moves cross the ring's seam; the rows left behind take the pen ('b'), and every attribute
// stays counted by exactly the cells that use it.
TEST(Screen, MovingRowsKeepsCellsAndCounts) {
    struct Move {
        int from, to, count;
        std::string rows;
        std::string attrs;
    };
    const std::vector<Move> moves = {
        {1, 3, 2, "a  bcf", "dbbrdr"}, // down, overlapping: b c land on d e
        {3, 1, 3, "adef  ", "drdrbb"}, // up, overlapping: d e f close the gap
        {0, 4, 1, " bcdaf", "brdrdr"}, // down, apart
        {5, 0, 1, "fbcde ", "rrdrdb"}, // up, apart
        {2, 2, 3, "abcdef", "drdrdr"}, // nowhere
    };
    for (const Move& m : moves) {
        TFixedFont pen;
        ColorScreen screen(pen);
        screen.SetCols(2);
        screen.SetRows(6);
        for (const char* line : {"x\r\n", "y\r\n", "z\r\n"})
            screen.WriteText(line, 3);
        screen.Clear();
        for (char c = 'a'; c <= 'f'; ++c) {
            TakePen(pen, Pen((c - 'a') % 2 == 0 ? 'd' : 'r'));
            screen.SetCursor(0, c - 'a');
            screen.WriteText(&c, 1);
        }
        TakePen(pen, Pen('b'));
        screen.MoveRows(m.from, m.to, m.count);

        std::string rows, attrs;
        for (int r = 0; r < screen.Rows(); ++r) {
            rows += screen.CellAt(0, r);
            attrs += AttrRow(screen, r, Pens)[0];
        }
        const std::string name = std::to_string(m.from) + "->" + std::to_string(m.to);
        EXPECT_EQ(rows, m.rows) << name;
        EXPECT_EQ(attrs, m.attrs) << name;
        std::map<int, int> used;
        for (int r = 0; r < screen.Rows(); ++r)
            for (int c = 0; c < screen.Cols(); ++c)
                ++used[screen.AttrCellAt(c, r)];
        for (int slot = 0; slot < screen.Attrs().SlotCount(); ++slot) {
            const TAttr* attr = screen.Attrs().GetAttr(slot);
            EXPECT_EQ(attr ? attr->RefCount : 0, used[slot]) << name << " slot " << slot;
        }
    }
}

// A growing grid holds the rows written, a row of a line break alone included, and not the row
// the cursor went on to; rows it takes later are blank in the pen of the last clear, even once no
// stored cell uses that pen any more; rows moved past its end extend it; the ring turns only at
// the limit, and a clear takes the grid back to one row.
TEST(Screen, AGrowingGridHoldsTheRowsWritten) {
    const auto write = [](Screen& screen, const std::string& text) {
        screen.WriteText(text.data(), static_cast<std::uint32_t>(text.size()));
    };
    // Rows of 16,384 cells: one a block, so that writing a row covers all a block stores.
    constexpr int cols = 1 << 14;
    TFixedFont pen;
    TakePen(pen, Pen('r'));
    ColorScreen screen(pen);
    screen.SetCols(cols);
    screen.SetGrowLimit(5LL * cols);
    EXPECT_EQ(screen.Rows(), 1);
    EXPECT_EQ(screen.MaxRows(), 5);

    TakePen(pen, Pen('b'));
    write(screen, std::string(cols, 'x') + "\r\ny");
    EXPECT_EQ(screen.Rows(), 3);
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(TrimmedAttrs(AttrRow(screen, 0, Pens)), std::string(cols, 'b'));
    EXPECT_EQ(AttrRow(screen, 1, Pens), std::string(cols, 'r'));
    EXPECT_EQ(AttrRow(screen, 2, Pens), "b" + std::string(cols - 1, 'r'));
    write(screen, "\r\n");
    EXPECT_EQ(screen.Rows(), 3);
    EXPECT_EQ(screen.CursorRow(), 3);

    screen.GrowTo(4);
    screen.MoveRows(2, 3, 1);
    EXPECT_EQ(screen.Rows(), 4);
    EXPECT_EQ(Trimmed(screen.RowText(3)), "y");
    EXPECT_EQ(screen.RingTop(), 0);

    screen.SetCursor(0, 4);
    write(screen, "z\r\n");
    EXPECT_EQ(screen.Rows(), 5);
    EXPECT_EQ(screen.RingTop(), 1);
    EXPECT_EQ(screen.CursorRow(), 4);
    EXPECT_EQ(Trimmed(screen.RowText(2)), "y");
    EXPECT_EQ(Trimmed(screen.RowText(3)), "z");

    screen.Clear();
    EXPECT_EQ(screen.Rows(), 1);
    EXPECT_EQ(screen.RingTop(), 0);
    EXPECT_EQ(screen.CursorRow(), 0);
    EXPECT_EQ(AttrRow(screen, 0, Pens), std::string(cols, 'b'));
}

// Rows that repeat take the memory of one copy: a million lines of a nick alone fit a grid whose
// limit holds a few thousand rows, every row reads back as written, and a row written again
// changes alone.
TEST(Screen, AGrowingGridKeepsOneCopyOfRowsThatRepeat) {
    const auto write = [](Screen& screen, const std::string& text) {
        screen.WriteText(text.data(), static_cast<std::uint32_t>(text.size()));
    };
    constexpr int lines = 1000000;
    TFixedFont pen;
    ColorScreen screen(pen);
    screen.SetCols(80);
    screen.SetGrowLimit(4000LL * 80);
    for (int line = 0; line < lines; ++line) {
        TakePen(pen, Pen('r'));
        write(screen, "<nick> ");
        TakePen(pen, Pen('d'));
        write(screen, "\r\n");
    }
    EXPECT_EQ(screen.Rows(), lines);
    EXPECT_EQ(screen.CursorRow(), lines);
    EXPECT_EQ(screen.RingTop(), 0);
    for (const int row : {0, 4321, lines - 1}) {
        EXPECT_EQ(Trimmed(screen.RowText(row)), "<nick>") << row;
        EXPECT_EQ(TrimmedAttrs(AttrRow(screen, row, Pens)), "rrrrrrr") << row;
    }

    screen.SetCursor(1, 4321);
    TakePen(pen, Pen('b'));
    write(screen, "N");
    EXPECT_EQ(Trimmed(screen.RowText(4321)), "<Nick>");
    EXPECT_EQ(TrimmedAttrs(AttrRow(screen, 4321, Pens)), "rbrrrrr");
    for (const int row : {4320, 4322, 4321 + 128 * 5}) {
        EXPECT_EQ(Trimmed(screen.RowText(row)), "<nick>") << row;
        EXPECT_EQ(TrimmedAttrs(AttrRow(screen, row, Pens)), "rrrrrrr") << row;
    }
}
