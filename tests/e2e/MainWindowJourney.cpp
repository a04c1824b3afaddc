/*
 * Runs the real program and judges it by screen pixels, window titles, exit codes and a saved
 * file. The fixture's tests begin with a fresh main window and reach it through the frame and
 * client rectangles, which must be taken again when the window changes size. The program answers
 * in its own time, so a test waits for a title, a file or a pixel before the step that depends on
 * it. The test without a display uses no fixture and runs the program as a plain child process.
 */
#include "tests/e2e/Journey.h"

#include <QProcess>
#include <gtest/gtest.h>

using MainWindowJourney = Journey;

TEST_F(MainWindowJourney, WindowShowsEditorConsoleAndPickerWhereTheyBelong) {
    EXPECT_EQ(frame.width(), 644);
    // The frame includes the menu bar, so it is taller than the client area's 397.
    EXPECT_GT(frame.height(), 397);
    const QImage shot = harness.Screenshot();
    ASSERT_FALSE(shot.isNull());
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("main-window.png"));

    EXPECT_EQ(shot.pixelColor(At(200, 90)), QColor(Qt::white)) << "editor";
    EXPECT_EQ(shot.pixelColor(At(200, 280)), QColor(Qt::white)) << "console";
    // Picker cells: black first, red tenth, white last.
    EXPECT_EQ(shot.pixelColor(At(8 + 2, 368 + 3)), QColor(0, 0, 0));
    // Cells are 33 apart from x 8: the tenth, with index 9, starts at 305 and is read at 308.
    EXPECT_EQ(shot.pixelColor(At(8 + 33 * 9 + 3, 368 + 3)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(At(8 + 33 * 15 + 3, 368 + 3)), QColor(255, 255, 255));
}

// Unsaved work is asked about: Cancel keeps it; once saved with Ctrl+S, Exit ends the program at
// once, and the file given on the command line opens at the next start.
TEST_F(MainWindowJourney, UnsavedWorkSurvivesCancelThenSavesAndReopensFromTheCommandLine) {
    FocusEditor();
    harness.Type(QStringLiteral("unsaved text"));
    // The asterisk shows that the typing has arrived; an Exit pressed earlier could find nothing
    // unsaved and ask nothing.
    ASSERT_FALSE(harness.WaitForWindow(QStringLiteral("*Untitled - Tintrow v.1.02")).isEmpty());
    // This is (588, 204), the same point Press uses for "Exit".
    harness.ClickAt(At(552 + 36, 192 + 12));
    const QString question = harness.WaitForWindow(QStringLiteral("Tintrow"));
    ASSERT_FALSE(question.isEmpty()) << "Exit asks first";
    harness.SaveScreenshot(harness.Screenshot().copy(harness.WindowGeometry(question)),
                           QStringLiteral("unsaved-question.png"));
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    harness.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("Tintrow")));
    int exitCode = -1;
    // The wait is meant to run out: the program must still be running after a second.
    EXPECT_FALSE(harness.ProgramExited(std::chrono::seconds(1), &exitCode)) << "Cancel stays";

    const QString saved = InWorkDir(QStringLiteral("kept.col"));
    QString dialog;
    // The shortcut is sent inside the condition, so it goes out again with each poll until the
    // dialog shows.
    ASSERT_TRUE(ClickUntil(At(600, 132), [&] {
        harness.Key(QStringLiteral("ctrl+s"));
        dialog = harness.WaitForWindow(QStringLiteral("Save"), std::chrono::milliseconds(1500));
        return !dialog.isEmpty();
    }));
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    harness.Key(QStringLiteral("ctrl+a"));
    harness.Type(saved);
    harness.Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("Save")));
    EXPECT_EQ(WaitForFile(saved), "unsaved text") << "the text was intact";
    // The title without an asterisk shows that the save is complete, so the Exit below has nothing
    // to ask about.
    ASSERT_FALSE(harness.WaitForWindow(QStringLiteral("kept.col - Tintrow v.1.02")).isEmpty());

    harness.ClickAt(At(552 + 36, 192 + 12));
    ASSERT_TRUE(harness.ProgramExited(std::chrono::seconds(10), &exitCode));
    EXPECT_EQ(exitCode, 0);

    // The start counts as good only if the window bears the file's name, which proves that the
    // argument was opened.
    ASSERT_TRUE(harness.StartProgram(QStringLiteral(TINTROW_EXECUTABLE), {saved},
                                     QStringLiteral("kept.col - Tintrow v.1.02")));
}

TEST(ProgramWithoutDisplay, SaysSoAndFails) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a value such as "offscreen" would let Qt start without a
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TINTROW_EXECUTABLE), {});
    // Must come before the exit code is read, which means nothing while the program still runs.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("needs a graphical display"));
}

// Growing the window goes to the editor and the preview; the buttons keep to the right edge.
TEST_F(MainWindowJourney, ResizedWindowGivesTheRoomToEditorAndPreview) {
    // Taken before the resize, while the client height is still known to be 397: a frame 419 high
    // would give 22.
    const int menuBar = frame.height() - 397;
    harness.Xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
                     QStringLiteral("1200"), QStringLiteral("900")});
    ASSERT_TRUE(XvfbHarness::WaitFor(
        [&] { return harness.WindowGeometry(window).size() == QSize(1200, 900); },
        std::chrono::seconds(10)));
    frame = harness.WindowGeometry(window);
    // At and Click work from this rectangle, so it has to be renewed before the editor is clicked.
    client = QRect(frame.left(), frame.top() + menuBar, 1200, 900 - menuBar);
    // This is 556, which moves Exit's centre from x 588 to 1144.
    const int wider = 1200 - 644;
    FocusEditor();
    harness.Type(QStringLiteral("room to work"));
    harness.Key(QStringLiteral("F5"));
    // Show's text reaches the preview, below the grown editor.
    ASSERT_TRUE(XvfbHarness::WaitFor(
        [&] {
            const QImage shot = harness.Screenshot();
            for (int x = 10; x < 200; ++x) {
                // The row lies 39 pixels above the bottom edge: in the starting layout the
                // picker's top, 368 of 397, is 29 above it, and this is ten more. One pixel that
                // is not white counts as text.
                if (shot.pixelColor(At(x, client.height() - 29 - 10)) != QColor(Qt::white))
                    return true;
            }
            return false;
        },
        std::chrono::seconds(10)));
    const QImage shot = harness.Screenshot();
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("window-1200x900.png"));
    // x 1000 lies beyond the old width of 644, so only a widened editor can be white here.
    EXPECT_EQ(shot.pixelColor(At(1000, 150)), QColor(Qt::white)) << "the editor reaches across";
    EXPECT_EQ(shot.pixelColor(At(1000, client.height() - 100)), QColor(Qt::white))
        << "the preview reaches across and down";
    EXPECT_NE(shot.pixelColor(At(552 + wider + 36, 192 + 12)), QColor(Qt::white))
        << "Exit keeps its distance from the right edge";
}

// A line longer than a channel receives turns the line figure in the menu bar's corner red.
TEST_F(MainWindowJourney, ALineIrcWouldCutIsMarked) {
    FocusEditor();
    // An IRC message holds at most 512 bytes with its line end, so 600 letters cannot fit whatever
    // the names are.
    harness.Type(QString(600, QLatin1Char('x')));
    const auto redInCorner = [&] {
        const QImage shot = harness.Screenshot();
        for (int x = frame.right() - 250; x < frame.right(); ++x) {
            // The menu bar lies above the client area, so these are screen coordinates and do not
            // go through At.
            for (int y = frame.top(); y < client.top(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                // Limits instead of one exact colour, because the smoothed edges of letters blend
                // with what is behind them.
                if (c.red() > 120 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(XvfbHarness::WaitFor(redInCorner, std::chrono::seconds(10)));
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("long-line.png"));
}

// With live preview on (F6), the preview follows the typing without Show.
TEST_F(MainWindowJourney, LivePreviewFollowsTheTyping) {
    // Index 9 is the red cell, clicked at (321, 380); red pixels in the preview are then the sign
    // that the text arrived.
    PickForeground(9);
    FocusEditor();
    harness.Key(QStringLiteral("F6"));
    harness.Key(QStringLiteral("ctrl+k"));
    harness.Type(QStringLiteral("typed live, no Show"));
    const auto redInPreview = [&] {
        const QImage shot = harness.Screenshot();
        for (int x = 80; x < 300; ++x) {
            for (int y = 186; y < 198; ++y) {
                const QColor c = shot.pixelColor(At(x, y));
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    };
    // F5 is not pressed in this test, so the red has to come from the live preview.
    ASSERT_TRUE(XvfbHarness::WaitFor(redInPreview, std::chrono::seconds(10)));
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("live-preview.png"));
}
