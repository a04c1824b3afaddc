/*
 * Drives a console in a real window: text and keys go in, and the tests look at the view position,
 * the scroll bars, painted pixels, the key queue and the caret. The fixture sizes the window in
 * whole cells, so the scroll ranges follow from grid size minus visible cells. Reads that find no
 * key queued wait with events still running, so those tests plant a timer that types or quits once
 * the wait has begun. Pending scrolls and resizes are settled by processing events before they are
 * checked.
 */
#include "console/ColorConsole.h"
#include "tests/support/Raised.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the calls of the break hook and the times the caret is placed.
struct CountingConsole : TColorConsole {
    int breaks = 0;
    int carets = 0;
    // Only counts; the base hook is not called.
    void BreakPressed() override { ++breaks; }
    void PlaceCaret() override {
        ++carets;
        // The base call keeps the caret really placed, so CaretShown can still be checked beside
        // the count.
        TColorConsole::PlaceCaret();
    }
};

// A shown console whose viewport holds exactly the given number of whole cells.
struct ShownConsole : ::testing::Test {
    // Must run before a test relies on visible cells. The default 80 columns stay unless the test
    // sets others first, while the row count is set to 50 here. A failed ASSERT in here ends only
    // this helper.
    void Show(int visibleCols, int visibleRows, TConsoleOptions options) {
        console.SetOptions(options);
        console.SetRows(50);
        console.Reset();
        console.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
        // What the frame and the scroll bars take from the window, measured once it is exposed.
        // Adding it to the wanted viewport size gives the size for the whole widget.
        const QSize chrome = console.size() - console.viewport()->size();
        // The 2 and 3 spare pixels leave a part of a cell at the right and bottom edges, which
        // must not count as a visible column or row.
        console.resize(chrome + QSize(visibleCols * console.CellWidth() + 2,
                                      visibleRows * console.CellHeight() + 3));
        QCoreApplication::processEvents();
        ASSERT_EQ(console.VisibleRows(), visibleRows);
        ASSERT_EQ(console.VisibleCols(), visibleCols);
    }

    CountingConsole console;
};

} // namespace

TEST_F(ShownConsole, LazyScrollsMergeUntilHalfTheWindow) {
    Show(60, 11, {coAutoTracking, coLazyWrite});
    // 50 rows less 11 visible ones.
    EXPECT_EQ(console.MaxViewRow(), 39);
    for (int i = 0; i < 49; ++i)
        console.WriteString("line\r\n");
    // Carries out the scrolls still pending from the loop, so that the merging below starts from
    // none.
    QCoreApplication::processEvents();
    ASSERT_EQ(console.CursorRow(), 49);
    ASSERT_EQ(console.ViewRow(), 39) << "tracking keeps the cursor row the last visible one";

    // The cursor is already in the last row, so each line feed turns the ring and asks for a
    // scroll of one row. The four requests merge into one of 4, and until it is carried out the
    // view reads 39 - 4 = 35.
    console.WriteString("\n\n\n\n");
    int dc = 0, dr = 0;
    EXPECT_TRUE(console.ScrollPending(&dc, &dr));
    EXPECT_EQ(dr, 4);
    EXPECT_EQ(console.ViewRow(), 35);
    // The fifth row reaches half of 11, rounded down, so the merged scroll is carried out at once
    // and the view is back at 39.
    console.WriteString("\n");
    EXPECT_FALSE(console.ScrollPending());
    EXPECT_EQ(console.ViewRow(), 39);
}

TEST_F(ShownConsole, TrackAndScrollCommands) {
    Show(60, 11, {coAutoTracking});
    EXPECT_EQ(console.MaxViewCol(), 20);
    console.ScrollCommand(sbHorizontal, SB_PAGEDOWN, 0);
    EXPECT_EQ(console.ViewCol(), 20) << "30 columns, clamped to the range";
    console.ScrollCommand(sbHorizontal, SB_TOP, 0);
    // A vertical page is the full 11 visible rows, unlike the horizontal one, which is half the
    // visible columns.
    console.ScrollCommand(sbVertical, SB_PAGEDOWN, 0);
    EXPECT_EQ(console.ViewRow(), 11);
    // A thumb position past the end is cut to the last view row, 39.
    console.ScrollCommand(sbVertical, SB_THUMBTRACK, 100);
    EXPECT_EQ(console.ViewRow(), 39);
    console.ScrollCommand(sbVertical, SB_TOP, 0);
    EXPECT_EQ(console.ViewRow(), 0);

    // The cursor inside the visible cells: nothing moves; one row below: one row.
    for (int i = 0; i < 10; ++i)
        console.WriteString("\r\n");
    // Ten line feeds put the cursor in row 10, the last of the visible rows 0 to 10; the eleventh
    // takes it just outside.
    EXPECT_EQ(console.ViewRow(), 0);
    console.WriteString("\r\n");
    EXPECT_EQ(console.ViewRow(), 1);
}

TEST_F(ShownConsole, GridThatFitsKeepsBothBarsAndDoesNotScroll) {
    console.SetCols(10);
    Show(20, 11, {coAutoTracking});
    // Comes after Show, which sets 50 rows itself. Now 5 rows stand in a window of 11 and 10
    // columns in one of 20.
    console.SetRows(5);
    console.Reset();
    // The range stops at 0 and does not go down to 10 - 20 = -10.
    EXPECT_EQ(console.MaxViewCol(), 0);
    EXPECT_EQ(console.MaxViewRow(), 0);
    EXPECT_TRUE(console.horizontalScrollBar()->isVisible());
    // The bar keeps a range of 0 to 1 although the view cannot move, so here its maximum differs
    // from MaxViewRow.
    EXPECT_EQ(console.verticalScrollBar()->maximum(), 1);
    console.ScrollCommand(sbVertical, SB_PAGEDOWN, 0);
    EXPECT_EQ(console.ViewRow(), 0);
}

TEST_F(ShownConsole, ScrollKeys) {
    Show(60, 11, {coAutoTracking});
    console.setFocus();
    QTest::keyClick(&console, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(console.ViewRow(), 1);
    QTest::keyClick(&console, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(console.ViewRow(), 1) << "Ctrl+Down does nothing";
    QTest::keyClick(&console, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(console.ViewRow(), 39);
    // Right, Home and End without Ctrl move the columns; with Ctrl, Home and End move the rows.
    // The row therefore stays at 39 until the last key.
    QTest::keyClick(&console, Qt::Key_Right);
    QTest::keyClick(&console, Qt::Key_Right);
    EXPECT_EQ(console.ViewCol(), 2);
    QTest::keyClick(&console, Qt::Key_Home);
    EXPECT_EQ(console.ViewCol(), 0);
    EXPECT_EQ(console.ViewRow(), 39);
    QTest::keyClick(&console, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(console.ViewRow(), 0);
    EXPECT_EQ(console.KeyCount(), 0) << "scroll keys type nothing";
}

// Only the named scroll keys scroll; every other key types its character or nothing, whatever
// its code. Each row starts from the view at column 10, row 20, with the queue empty.
TEST_F(ShownConsole, KeysScrollOrTypeButNeverBoth) {
    // The ranges are 80 - 20 = 60 columns and 50 - 11 = 39 rows. From column 10, row 20, a page
    // gives row 9 or 31 and half a page gives column 0 or 20, so no single step or page is cut
    // short by the range. Break checking is on for the last group of cases.
    Show(20, 11, {coAutoTracking, coCheckBreak});
    ASSERT_EQ(console.MaxViewCol(), 60);
    ASSERT_EQ(console.MaxViewRow(), 39);
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // One key press with the view position, queued characters and number of break calls expected
    // after it.
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int viewCol;
        int viewRow;
        std::string queued;
        int breaks;
    };
    const KeyCase cases[] = {
        // The scroll-key table, row by row; a horizontal page is half the visible columns.
        {Qt::Key_Left, none, 9, 20, "", 0},
        {Qt::Key_Right, none, 11, 20, "", 0},
        {Qt::Key_Left, ctrl, 0, 20, "", 0},
        {Qt::Key_Right, ctrl, 20, 20, "", 0},
        {Qt::Key_Home, none, 0, 20, "", 0},
        {Qt::Key_End, none, 60, 20, "", 0},
        {Qt::Key_Up, none, 10, 19, "", 0},
        {Qt::Key_Down, none, 10, 21, "", 0},
        {Qt::Key_PageUp, none, 10, 9, "", 0},
        {Qt::Key_PageDown, none, 10, 31, "", 0},
        {Qt::Key_Home, ctrl, 10, 0, "", 0},
        {Qt::Key_End, ctrl, 10, 39, "", 0},
        // "No" in the Ctrl column is every state but Ctrl alone.
        {Qt::Key_Down, shift, 10, 21, "", 0},
        {Qt::Key_Left, alt, 9, 20, "", 0},
        {Qt::Key_Home, ctrl | shift, 0, 20, "", 0},
        {Qt::Key_Up, ctrl, 10, 20, "", 0},
        {Qt::Key_PageDown, ctrl, 10, 20, "", 0},
        // Punctuation whose key codes equal the scroll keys' virtual keys.
        {Qt::Key_Exclam, shift, 10, 20, "!", 0},
        {Qt::Key_QuoteDbl, shift, 10, 20, "\"", 0},
        {Qt::Key_NumberSign, shift, 10, 20, "#", 0},
        {Qt::Key_NumberSign, ctrl, 10, 20, "#", 0},
        {Qt::Key_Dollar, shift, 10, 20, "$", 0},
        {Qt::Key_Dollar, ctrl, 10, 20, "$", 0},
        {Qt::Key_Percent, none, 10, 20, "%", 0},
        {Qt::Key_Percent, ctrl, 10, 20, "%", 0},
        {Qt::Key_Ampersand, shift, 10, 20, "&", 0},
        {Qt::Key_Apostrophe, none, 10, 20, "'", 0},
        {Qt::Key_Apostrophe, ctrl, 10, 20, "'", 0},
        {Qt::Key_ParenLeft, shift, 10, 20, "(", 0},
        // Modifier and lock keys on their own.
        {Qt::Key_Alt, none, 10, 20, "", 0},
        {Qt::Key_Alt, shift, 10, 20, "", 0},
        {Qt::Key_Meta, none, 10, 20, "", 0},
        {Qt::Key_Control, shift, 10, 20, "", 0},
        {Qt::Key_Shift, ctrl, 10, 20, "", 0},
        {Qt::Key_CapsLock, none, 10, 20, "", 0},
        {Qt::Key_NumLock, none, 10, 20, "", 0},
        {Qt::Key_ScrollLock, none, 10, 20, "", 0},
        // Breaks: Ctrl+C types its character too, Ctrl+Break does not; Backspace is no break.
        {Qt::Key_Backspace, none, 10, 20, "\b", 0},
        {Qt::Key_Backspace, ctrl, 10, 20, "\b", 0},
        {Qt::Key_C, ctrl, 10, 20, "\x03", 1},
        {Qt::Key_Pause, ctrl, 10, 20, "", 1},
        {Qt::Key_Cancel, none, 10, 20, "", 1},
        {Qt::Key_A, none, 10, 20, "a", 0},
    };
    for (const KeyCase& c : cases) {
        const std::string name = QKeySequence(c.key | c.modifiers).toString().toStdString();
        // Each case starts from the same view and a zero break count, so a failure in one does not
        // spread to the next.
        console.ScrollTo(10, 20);
        console.breaks = 0;
        // The press carries the text the platform gives it, which for these keys is what the
        // console should queue; the modifiers are pressed first, as on a keyboard.
        QTest::sendKeyEvent(QTest::Click, &console, c.key, QString::fromLatin1(c.queued),
                            c.modifiers);
        EXPECT_EQ(console.ViewCol(), c.viewCol) << name;
        EXPECT_EQ(console.ViewRow(), c.viewRow) << name;
        EXPECT_EQ(console.breaks, c.breaks) << name;
        std::string queued;
        // Asks for the count first because ReadKey waits when the queue is empty. Emptying the
        // queue here also readies it for the next case.
        while (console.KeyCount() > 0)
            queued += console.ReadKey();
        EXPECT_EQ(queued, c.queued) << name;
    }
}

TEST_F(ShownConsole, ShrinkingTheGridBringsTheViewInside) {
    Show(20, 11, {coAutoTracking});
    // The far corner of the 80 x 50 grid, so any smaller grid leaves the view outside its new
    // range.
    console.ScrollTo(60, 39);
    console.SetRows(15);
    console.SetCols(25);
    // 15 - 11 = 4 rows and 25 - 20 = 5 columns remain to scroll, and the view is pulled back to
    // exactly these ends. The bars follow without a further call.
    EXPECT_EQ(console.MaxViewRow(), 4);
    EXPECT_EQ(console.MaxViewCol(), 5);
    EXPECT_EQ(console.ViewRow(), 4);
    EXPECT_EQ(console.ViewCol(), 5);
    EXPECT_EQ(console.verticalScrollBar()->maximum(), 4);
    EXPECT_EQ(console.horizontalScrollBar()->value(), 5);
    // Eleven blank rows, joined by ten line ends and with their trailing spaces left out.
    EXPECT_EQ(console.VisibleText(), QString(10, QLatin1Char('\n')));
    console.SetRows(50);
    EXPECT_EQ(console.MaxViewRow(), 39) << "growing widens the range again";
}

TEST_F(ShownConsole, RowInTwoColoursIsPaintedRunByRun) {
    Show(60, 11, {coAutoTracking});
    console.Font().SetBkColor(MakeColor(255, 0, 0));
    console.Font().SetColor(MakeColor(255, 255, 0));
    console.WriteString("ab");
    console.Font().SetBkColor(MakeColor(0, 0, 255));
    console.Font().SetColor(MakeColor(255, 255, 255));
    console.WriteString("cd");
    QCoreApplication::processEvents();
    const QImage image = console.viewport()->grab().toImage();
    const int w = console.CellWidth();
    // The bottom pixel row of the cells. The letters a to d have no descenders, so it shows plain
    // background.
    const int y = console.CellHeight() - 1;
    EXPECT_EQ(image.pixelColor(0, y), QColor(255, 0, 0));
    // The last pixel of the second cell and the first of the third: the colour must change exactly
    // at the cell edge.
    EXPECT_EQ(image.pixelColor(2 * w - 1, y), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2 * w, y), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(4 * w - 1, y), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(4 * w, y), QColor(255, 255, 255)) << "blank cells";
    // Glyph pixels in each run take that run's text colour.
    bool yellowInFirst = false, whiteInSecond = false;
    // One pixel of the exact text colour is enough, since smoothed glyph edges may blend with the
    // background. Row y is left out, as it was checked above.
    for (int x = 0; x < 2 * w; ++x)
        for (int yy = 0; yy < y; ++yy)
            yellowInFirst |= image.pixelColor(x, yy) == QColor(255, 255, 0);
    for (int x = 2 * w; x < 4 * w; ++x)
        for (int yy = 0; yy < y; ++yy)
            whiteInSecond |= image.pixelColor(x, yy) == QColor(255, 255, 255);
    EXPECT_TRUE(yellowInFirst);
    EXPECT_TRUE(whiteInSecond);
}

// A glyph whose ink reaches out of its cell is drawn alone and clipped to its run: the cells
// around it keep their own background, whatever is drawn after them.
TEST_F(ShownConsole, GlyphReachingOutOfItsCellStaysInsideItsRun) {
    Show(60, 11, {coAutoTracking});
    console.Font().SetStyle(true, false);
    // Looks the face up apart from the console, for the same bold font and cell size, to learn
    // which glyph will overflow.
    FontFaceCache faces;
    const FontFace& face = faces.For(console.Font());
    const CellGeometry cell{console.CellWidth(), console.CellHeight(), console.Baseline()};
    char reaching = 0;
    // Takes the first byte from 0x21 up whose glyph leaves the cell. Zero can mean none found
    // because the search starts above it, and the int counter can pass 0x7F where a signed char
    // could not.
    for (int b = 0x21; b < 0x100 && reaching == 0; ++b) {
        const char c = static_cast<char>(b);
        if (!face.StaysInCells(&c, 1, cell, false))
            reaching = c;
    }
    ASSERT_NE(reaching, 0) << "the bold face has a glyph that leaves its cell";

    const QColor around(0, 0, 255);
    console.Font().SetColor(MakeColor(255, 255, 255));
    console.Font().SetBkColor(MakeColor(0, 0, 255));
    // Builds a block of 5 x 3 cells: blue blanks all round and the glyph, yellow on red, in column
    // 2 of row 1. Blanks have no ink, so a pixel of another colour outside the middle cell must
    // come from the glyph or its background.
    console.WriteString("     \r\n  ");
    console.Font().SetColor(MakeColor(255, 255, 0));
    console.Font().SetBkColor(MakeColor(255, 0, 0));
    console.WriteChar(reaching);
    console.Font().SetColor(MakeColor(255, 255, 255));
    console.Font().SetBkColor(MakeColor(0, 0, 255));
    console.WriteString("  \r\n     ");
    QCoreApplication::processEvents();
    const QImage image = console.viewport()->grab().toImage();
    const int w = console.CellWidth(), h = console.CellHeight();
    int outside = 0;
    for (int y = 0; y < 3 * h; ++y)
        for (int x = 0; x < 5 * w; ++x)
            if ((x < 2 * w || x >= 3 * w || y < h || y >= 2 * h) &&
                image.pixelColor(x, y) != around)
                ++outside;
    EXPECT_EQ(outside, 0) << "pixels of byte " << int(static_cast<unsigned char>(reaching))
                          << " outside its cell";
}

// Types one key as a keyboard would: Backspace, Enter, Ctrl+letter for the other control
// characters, and the key of every printable character.
void TypeKey(QWidget& widget, char c) {
    // Backspace (8) and Enter (13) lie within 1 to 26, so they must be picked out before that
    // range, or they would be typed as Ctrl+H and Ctrl+M. For the rest, 0x1A is 26 and becomes
    // Key_A + 25, which is Ctrl+Z.
    if (c == '\b')
        QTest::keyClick(&widget, Qt::Key_Backspace);
    else if (c == '\r')
        QTest::keyClick(&widget, Qt::Key_Return);
    else if (c >= 1 && c <= 26)
        QTest::keyClick(&widget, static_cast<Qt::Key>(Qt::Key_A + c - 1), Qt::ControlModifier);
    else
        QTest::keyClick(&widget, c);
}

// Each case types some keys before the read (queued) and the rest one by one while the read
// waits (typed), after a prompt "> "; the read takes a line into a 128-character buffer.
TEST_F(ShownConsole, ReadLineCases) {
    Show(60, 11, {coAutoTracking});
    // The rows are compared without trailing spaces, the cursor is the one after the read, and
    // left holds the keys the read must leave in the queue.
    struct ReadCase {
        const char* name;
        bool checkEOF;
        TConsoleLineBreak lineBreak;
        std::string queued;
        std::string typed;
        std::string result;
        std::vector<std::string> rows;
        int cursorCol;
        int cursorRow;
        std::string left;
    };
    const auto CRLF = TConsoleLineBreak::CRLF, CR = TConsoleLineBreak::CR;
    // The 128-character buffer keeps two places for CR LF, so 126 of the 200 typed characters are
    // taken. After the two-column prompt 78 of them fill the 80-column row and 48 go to the next.
    const std::string x200(200, 'x'), x126(126, 'x'), x78(78, 'x'), x48(48, 'x');
    // With the check on, Ctrl+Z ends the line at once: the result holds it without CR LF, the
    // cursor stays behind the text and the Enter after it remains queued. With the check off it is
    // dropped like other controls. Under CR the echoed CR LF moves down twice, once for each
    // character, hence cursor row 2.
    const ReadCase cases[] = {
        {"edited line", false, CRLF, "ab\bc\r", "", "ac\r\n", {"> ac", ""}, 0, 1, ""},
        {"edited while waiting", false, CRLF, "", "ab\bc\r", "ac\r\n", {"> ac", ""}, 0, 1, ""},
        {"Ctrl+Z ends the line", true, CRLF, "x\x1a\r", "", "x\x1a", {"> x"}, 3, 0, "\r"},
        {"Ctrl+Z first", true, CRLF, "", "\x1a", "\x1a", {">"}, 2, 0, ""},
        {"Ctrl+Z without the check", false, CRLF, "x\x1a\r", "", "x\r\n", {"> x", ""}, 0, 1, ""},
        {"Enter under CR", false, CR, "ab\r", "", "ab\r\n", {"> ab", "", ""}, 0, 2, ""},
        {"Backspace first", false, CRLF, "\ba\r", "", "a\r\n", {"> a", ""}, 0, 1, ""},
        {"other controls", false, CRLF, "a\x01\x04z\r", "", "az\r\n", {"> az", ""}, 0, 1, ""},
        {"line full", false, CRLF, "", x200 + "\r", x126 + "\r\n", {"> " + x78, x48, ""}, 0, 2, ""},
    };
    for (const ReadCase& c : cases) {
        console.SetOptions(c.checkEOF ? console.Options().With(coCheckEOF)
                                      : console.Options().Without(coCheckEOF));
        console.SetLineBreak(c.lineBreak);
        console.Reset();
        console.WriteString("> ");
        // Clears focus and the caret count, so that both tell afterwards whether this read had to
        // wait.
        console.clearFocus();
        console.carets = 0;
        for (const char key : c.queued)
            TypeKey(console, key);
        QTimer typist;
        std::size_t next = 0;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            // Fires whenever the event loop is idle, but types only while a read is waiting, one
            // key each time. The second test ends the typing once the case's text is used up.
            if (console.Reading() && next < c.typed.size())
                TypeKey(console, c.typed[next++]);
        });
        typist.start(0);

        char buffer[128];
        // Returns the number of characters stored, line end included; the text is built from that
        // count and not from a terminator.
        const int n = console.ReadLine(buffer, 128);
        typist.stop();
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.result) << c.name;
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            std::string row = console.RowText(static_cast<int>(r));
            // The prompt's own trailing space goes too, which is why the case with Ctrl+Z first
            // expects ">" alone.
            row.erase(row.find_last_not_of(' ') + 1);
            EXPECT_EQ(row, c.rows[r]) << c.name << " row " << r;
        }
        EXPECT_EQ(console.CursorCol(), c.cursorCol) << c.name;
        EXPECT_EQ(console.CursorRow(), c.cursorRow) << c.name;
        // Keys already queued are read at once: no focus taken, no caret shown.
        const bool waited = !c.typed.empty();
        EXPECT_EQ(console.hasFocus(), waited) << c.name;
        EXPECT_EQ(console.carets > 0, waited) << c.name;
        EXPECT_FALSE(console.CaretShown()) << c.name << ": the caret goes with the wait";
        std::string left;
        // Also empties the queue for the next case, which would otherwise read the leftover Enter
        // first.
        while (console.KeyCount() > 0)
            left += console.ReadKey();
        EXPECT_EQ(left, c.left) << c.name;
    }
}

// Runs the action once the console waits in ReadKey.
void WhenWaiting(TConsole& console, std::function<void()> action) {
    // Owned by the console, so it goes with the console if no wait ever comes.
    auto* poll = new QTimer(&console);
    // The action is copied, because this function has returned, and its parameter is gone, before
    // the timer first fires.
    QObject::connect(poll, &QTimer::timeout, [poll, &console, action] {
        if (!console.Reading())
            return;
        // Stops before the action runs, so that an action that handles events itself is not
        // started a second time. The timer is inside its own signal here, so it is deleted later
        // and not at once.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(1);
}

TEST_F(ShownConsole, SecondReadWhileWaitingAndQuitDuringTheWait) {
    Show(60, 11, {coAutoTracking});
    std::string nestedError;
    WhenWaiting(console, [&] {
        // The nested read must be refused without ending the outer one. The key typed after it
        // then lets the outer read return, which would otherwise go on waiting.
        nestedError = ErrorText<EInvalidOperation>([&] { console.ReadKey(); });
        QTest::keyClick(&console, Qt::Key_Q);
    });
    EXPECT_EQ(console.ReadKey(), 'q');
    EXPECT_EQ(nestedError, "Read already active");
    EXPECT_FALSE(console.Reading());

    // Quitting during the wait comes out of ReadKey as an exception, and the reading state and the
    // caret must be cleared on that way out as well.
    WhenWaiting(console, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(ErrorText<std::runtime_error>([&] { console.ReadKey(); }),
              "WM_Quit received during ReadKey");
    EXPECT_FALSE(console.Reading());
    EXPECT_FALSE(console.CaretShown());
}

TEST(ConsoleKeys, QueueHoldsSixtyFourAndCtrlCBreaks) {
    CountingConsole console;
    // One key more than the queue holds. The 65th is dropped and not the oldest, as the reads
    // below still begin at 'a' and run in order.
    for (int i = 0; i < 65; ++i)
        QTest::keyClick(&console, static_cast<Qt::Key>(Qt::Key_A + i % 26));
    EXPECT_EQ(console.KeyCount(), 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(console.ReadKey(), static_cast<char>('a' + i % 26));
    QTest::keyClick(&console, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(console.breaks, 1);
    EXPECT_EQ(console.ReadKey(), '\x03');
    // Without break checking the hook stays silent, but Ctrl+C still queues its character.
    console.SetOptions(console.Options().Without(coCheckBreak));
    QTest::keyClick(&console, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(console.breaks, 1);
    EXPECT_EQ(console.KeyCount(), 1);
}
