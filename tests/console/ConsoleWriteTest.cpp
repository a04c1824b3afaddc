/*
 * Feeds text to consoles that are never shown and reads the result back as rows, cursor and ring
 * position. One group covers how characters and line ends move through the grid, another how the
 * standard output and input records are tied to one console at a time, and the last how resizing
 * keeps everything inside the grid or is refused. The output record buffers its text, so what the
 * console shows depends on a flush, a line end, a full buffer or closing.
 */
#include "console/ColorConsole.h"
#include "platform/TextFile.h"

#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

std::string Trimmed(std::string row) {
    // For a blank row the search returns npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Each case: bytes in, then the expected rows (right spaces trimmed) and the cursor.
struct WriteCase {
    const char* name;
    std::string input;
    TConsoleLineBreak lineBreak;
    std::vector<std::string> rows;
    int cursorCol;
    int cursorRow;
};

} // namespace

TEST(ConsoleWrite, Script) {
    const std::string eighty(80, 'x');
    // A row wraps with its 80th character and not with the 81st, so a CR LF after it leaves a
    // blank row and ends in row 2. A CR alone in CRLF mode only returns to column 0, where "c"
    // then replaces "a". Some literals are split after a hex escape because a following "b" or "c"
    // would be read as another hex digit.
    const WriteCase cases[] = {
        {"plain", "abc", TConsoleLineBreak::CRLF, {"abc"}, 3, 0},
        {"wrap at the last column", eighty, TConsoleLineBreak::CRLF, {eighty, ""}, 0, 1},
        {"wrap then CR LF", eighty + "\r\n", TConsoleLineBreak::CRLF, {eighty, "", ""}, 0, 2},
        {"LF keeps the column", "ab\nc", TConsoleLineBreak::CRLF, {"ab", "  c"}, 3, 1},
        {"LF mode", "ab\nc", TConsoleLineBreak::LF, {"ab", "c"}, 1, 1},
        {"CR mode", "ab\rc", TConsoleLineBreak::CR, {"ab", "c"}, 1, 1},
        {"CR in CRLF mode", "ab\rc", TConsoleLineBreak::CRLF, {"cb"}, 1, 0},
        {"backspace blanks", "ab\b", TConsoleLineBreak::CRLF, {"a"}, 1, 0},
        {"backspace at column 0", "\bx", TConsoleLineBreak::CRLF, {"x"}, 1, 0},
        {"tab, form feed and codes dropped",
         "a\tb\f\x02\x03\x1f"
         "c",
         TConsoleLineBreak::CRLF,
         {"abc"},
         3,
         0},
        {"bell stores nothing",
         "a\x07"
         "b",
         TConsoleLineBreak::CRLF,
         {"ab"},
         2,
         0},
    };
    for (const WriteCase& c : cases) {
        // A new console for each case, so that it starts blank with the cursor at the origin.
        TColorConsole console;
        console.SetLineBreak(c.lineBreak);
        console.WriteString(c.input);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(Trimmed(console.RowText(static_cast<int>(r))), c.rows[r])
                << c.name << " row " << r;
        EXPECT_EQ(console.CursorCol(), c.cursorCol) << c.name;
        EXPECT_EQ(console.CursorRow(), c.cursorRow) << c.name;
    }
}

TEST(ConsoleWrite, RingDropsTheOldestRows) {
    TColorConsole console;
    console.SetRows(10);
    console.Reset();
    // Fifteen line feeds on ten rows: nine bring the cursor to row 9 and six turn the ring, which
    // is why RingTop ends at 6 and the first row kept is L6.
    for (int i = 0; i < console.Rows() + 5; ++i)
        console.WriteString("L" + std::to_string(i) + "\r\n");
    // Rows + 5 line feeds: the first six lines are gone, the rest in order, the last row blank.
    for (int r = 0; r < console.Rows() - 1; ++r)
        EXPECT_EQ(Trimmed(console.RowText(r)), "L" + std::to_string(r + 6));
    EXPECT_EQ(Trimmed(console.RowText(9)), "");
    EXPECT_EQ(console.RingTop(), 6);
    EXPECT_EQ(console.CursorRow(), 9);
}

TEST(ConsoleWrite, ControlCodeHandlerReplacesTheBuiltInProcessing) {
    TColorConsole console;
    std::string seen;
    // The handler gets the bytes with their count. Once it is set, the console stores nothing
    // itself, so the row stays blank.
    console.ProcessControlCodes = [&](TConsole&, const char* buffer, std::uint32_t count) {
        seen.append(buffer, count);
    };
    console.WriteString("hello");
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(Trimmed(console.RowText(0)), "");
}

TEST(ConsoleDevice, StandardOutputReachesTheConsoleOnFlush) {
    TColorConsole console;
    console.SetOptions(console.Options().With(coStdOutput));
    TextRec& out = textfile::Output();
    textfile::Write(out, "abc");
    EXPECT_EQ(Trimmed(console.RowText(0)), "") << "still in the buffer";
    textfile::Flush(out);
    EXPECT_EQ(Trimmed(console.RowText(0)), "abc");
    // A line end hands the text on without a separate flush.
    textfile::WriteLine(out, "d");
    EXPECT_EQ(Trimmed(console.RowText(0)), "abcd");
    EXPECT_EQ(console.CursorRow(), 1);
    // A full buffer is handed on without a flush.
    textfile::Write(out, std::string(130, 'z'));
    // The buffer holds 128 characters: 80 fill row 1 and 48 go to row 2. The last two of the 130
    // are still waiting in it.
    EXPECT_EQ(Trimmed(console.RowText(1)), std::string(80, 'z'));
    EXPECT_EQ(Trimmed(console.RowText(2)), std::string(48, 'z'));
}

TEST(ConsoleDevice, StandardOutputBelongsToOneConsole) {
    TColorConsole first;
    first.SetOptions(first.Options().With(coStdOutput));
    TColorConsole second;
    try {
        second.SetOptions(second.Options().With(coStdOutput));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TConsole.SetOptions: Standard Output is already open");
    }
    // A refused claim must not leave the option set, or the second console would seem to own the
    // output.
    EXPECT_FALSE(second.Options().Has(coStdOutput));
    // Dropping the option releases the output, and the same request then succeeds.
    first.SetOptions(first.Options().Without(coStdOutput));
    EXPECT_NO_THROW(second.SetOptions(second.Options().With(coStdOutput)));
    // Pins the number behind a set of options: 149 is 128 + 16 + 4 + 1, one bit for each of the
    // four named, so renumbering them fails here.
    EXPECT_EQ(TConsoleOptions(149),
              TConsoleOptions({coAutoTracking, coCheckBreak, coLazyWrite, coFixedPitchOnly}));
}

TEST(ConsoleDevice, ClosingOutputHandsOnWhatIsBuffered) {
    auto console = std::make_unique<TColorConsole>();
    console->SetOptions(console->Options().With(coStdOutput));
    textfile::Write(textfile::Output(), "tail");
    // Closing flushes first: "tail" was never flushed by hand, yet it must reach the console.
    console->SetOptions(console->Options().Without(coStdOutput));
    EXPECT_EQ(Trimmed(console->RowText(0)), "tail");
    EXPECT_FALSE(textfile::Output().IsOpen());
}

TEST(ConsoleFont, ProportionalFaceIsRefusedWhenFixedPitchOnly) {
    TColorConsole console;
    ASSERT_TRUE(console.Options().Has(coFixedPitchOnly));
    const QString before = console.Font().Name();
    try {
        console.Font().SetName(QStringLiteral("DejaVu Sans"));
        FAIL() << "no error";
    } catch (const EInvalidFont& e) {
        EXPECT_STREQ(e.what(), "TConsole: DejaVu Sans is not fixed-pitch");
    }
    // The refused name leaves the font as it was.
    EXPECT_EQ(console.Font().Name(), before);

    console.SetOptions(console.Options().Without(coFixedPitchOnly));
    EXPECT_NO_THROW(console.Font().SetName(QStringLiteral("DejaVu Sans")));
}

TEST(ConsoleDevice, StandardInputReadsEditedLinesFromTheConsole) {
    TColorConsole console;
    console.SetOptions(console.Options().With(coStdInput));
    // All the keys are queued before the read, so it finds a full line and does not wait.
    // Backspace removes the x, and the line comes back without its line end.
    for (const auto key : {Qt::Key_A, Qt::Key_X, Qt::Key_Backspace, Qt::Key_B, Qt::Key_Return})
        QTest::keyClick(&console, key);
    EXPECT_EQ(textfile::ReadLine(textfile::Input()), "ab");
    EXPECT_EQ(Trimmed(console.RowText(0)), "ab") << "typed characters are echoed";
    TColorConsole second;
    try {
        second.SetOptions(second.Options().With(coStdInput));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TConsole.SetOptions: Standard Input is already open");
    }
}

// Each case shrinks (or grows) a console whose cursor stands at (3, 49) with the ring turned 11
// times; the grid comes back blank, with the cursor and the ring inside it, and writing goes on
// inside the grid.
TEST(ConsoleSize, ResizingAfterTextKeepsTheCursorAndTheRingInside) {
    struct SizeCase {
        int cols;
        int rows;
        int cursorCol;
        int cursorRow;
    };
    // The cursor is cut to the last column and row: 80 x 10 gives row 9, and 2 x 50 gives column
    // 1. Growing to 120 x 60 leaves it at (3, 49).
    const SizeCase cases[] = {
        {80, 10, 3, 9}, {2, 50, 1, 49}, {1, 2, 0, 1}, {5, 7, 3, 6}, {120, 60, 3, 49},
    };
    for (const SizeCase& c : cases) {
        const std::string name = std::to_string(c.cols) + " x " + std::to_string(c.rows);
        TColorConsole console;
        console.SetRows(50);
        console.Reset();
        for (int i = 0; i < 60; ++i)
            console.WriteString("line " + std::to_string(i) + "\r\n");
        console.WriteString("abc");
        // Of the 60 line feeds 49 reach the last row and 11 turn the ring. That top row lies
        // outside the grids of 10, 2 and 7 rows, so resizing has to bring it back in.
        ASSERT_EQ(console.RingTop(), 11);

        console.SetCols(c.cols);
        console.SetRows(c.rows);
        EXPECT_EQ(console.CursorCol(), c.cursorCol) << name;
        EXPECT_EQ(console.CursorRow(), c.cursorRow) << name;
        EXPECT_LT(console.RingTop(), c.rows) << name;
        for (int r = 0; r < c.rows; ++r)
            ASSERT_EQ(Trimmed(console.RowText(r)), "") << name << " row " << r;

        console.WriteString("x");
        std::string grid;
        for (int r = 0; r < c.rows; ++r)
            grid += console.RowText(r);
        // The grid was blank, so a single x shows that the write landed in a cell that can be read
        // back.
        EXPECT_EQ(std::count(grid.begin(), grid.end(), 'x'), 1) << name << ": written inside";
        // Rows x Cols further line feeds turn the whole ring; every cell keeps a live attribute.
        for (int i = 0; i < c.rows + 1; ++i)
            console.WriteString(std::string(static_cast<std::size_t>(c.cols), 'z'));
        EXPECT_LT(console.CursorRow(), c.rows) << name;
        std::int64_t cells = 0;
        // Freed slots give null and are skipped. The counts of the live ones must add up to the
        // new number of cells, 800 for 80 x 10.
        for (int slot = 0; slot < console.Attrs().SlotCount(); ++slot)
            if (const TAttr* a = console.Attrs().GetAttr(slot))
                cells += a->RefCount;
        EXPECT_EQ(cells, static_cast<std::int64_t>(c.cols) * c.rows) << name;
    }
}

TEST(ConsoleSize, SizesWithoutCellsOrBeyondAnIndexAreRefused) {
    struct RefusedCase {
        bool cols;
        int value;
        const char* message;
    };
    // The last case has valid values on their own, but 40000 x 2000000000 is 80 million million
    // cells, far past a 32-bit index, so the product has to be checked as well.
    const RefusedCase cases[] = {
        {true, 0, "TConsole.SetCols: Cols must be at least 1, not 0"},
        {true, -80, "TConsole.SetCols: Cols must be at least 1, not -80"},
        {false, 0, "TConsole.SetRows: Rows must be at least 1, not 0"},
        {false, std::numeric_limits<int>::min(),
         "TConsole.SetRows: Rows must be at least 1, not -2147483648"},
        {false, 2'000'000'000,
         "TConsole.SetRows: 40000 x 2000000000 cells are more than a console can hold"},
    };
    // One console serves all the cases, since a refused size must leave it untouched. The text is
    // the witness: an accepted resize would have blanked it.
    TColorConsole console;
    console.SetCols(40000);
    console.SetRows(3);
    console.WriteString("ab");
    for (const RefusedCase& c : cases) {
        try {
            if (c.cols)
                console.SetCols(c.value);
            else
                console.SetRows(c.value);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.message << ": no error";
        } catch (const EInvalidGridSize& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(console.Cols(), 40000) << c.message;
        EXPECT_EQ(console.Rows(), 3) << c.message;
        EXPECT_EQ(Trimmed(console.RowText(0)), "ab") << "nothing changed: " << c.message;
    }
}
