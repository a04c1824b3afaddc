#include "tests/e2e/Journey.h"

#include <QProcess>
#include <gtest/gtest.h>

using MainWindowJourney = Journey;

TEST_F(MainWindowJourney, WindowShowsEditorConsoleAndPickerWhereTheyBelong) {
    EXPECT_EQ(frame.width(), 644);
    EXPECT_GT(frame.height(), 397);
    const QImage shot = harness.Screenshot();
    ASSERT_FALSE(shot.isNull());
    harness.SaveScreenshot(shot.copy(frame), QStringLiteral("main-window.png"));

    EXPECT_EQ(shot.pixelColor(At(200, 90)), QColor(Qt::white)) << "editor";
    EXPECT_EQ(shot.pixelColor(At(200, 280)), QColor(Qt::white)) << "console";
    // Picker cells: black first, red tenth, white last.
    EXPECT_EQ(shot.pixelColor(At(8 + 2, 368 + 3)), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(At(8 + 33 * 9 + 3, 368 + 3)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(At(8 + 33 * 15 + 3, 368 + 3)), QColor(255, 255, 255));
}

TEST_F(MainWindowJourney, ExitEndsTheProgramWithCodeZero) {
    harness.Type(QStringLiteral("unsaved text"));
    harness.ClickAt(At(552 + 36, 192 + 12));
    int exitCode = -1;
    ASSERT_TRUE(harness.ProgramExited(std::chrono::seconds(10), &exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST(ProgramWithoutDisplay, SaysSoAndFails) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TINTROW_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("needs a graphical display"));
}
