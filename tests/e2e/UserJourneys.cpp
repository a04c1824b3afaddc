/*
 * Drives the running program as a user would, with clicks, typed keys and answered dialogs, and
 * judges it by the files it writes, the pixels of screenshots and the windows that show. The
 * journeys build on one fixture, which puts screen points, expected bytes and a standard text on
 * top of the harness. Order matters throughout: the editor gets the focus before text is typed,
 * and a dialog is found by its title before keys are sent to it. Because the program works in
 * another process, results are waited for, not read at once.
 */
#include "tests/e2e/Journey.h"
#include "tests/support/ConsoleCells.h"

#include <QDir>

namespace {

class UserJourney : public Journey {
protected:
    // The client area of a window of ours, which has no frame of its own here.
    QPoint InWindow(const QString& id, int x, int y) {
        // The geometry is asked for on each call, so a window that has moved is still hit. Callers
        // first check that the id is not empty, since a failed query gives an empty rectangle at
        // 0,0 and the point would count from the corner of the screen.
        return harness.WindowGeometry(id).topLeft() + QPoint(x, y);
    }
    std::string Expected(const char* name) const {
        // An expected file that cannot be opened gives "?", so a missing one fails the comparison
        // even when the saved file is empty too.
        QFile file(QStringLiteral(TINTROW_E2E_EXPECTED) + QLatin1Char('/') +
                   QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("?");
    }
    void Compose() {
        // Colours are picked before Paint is pressed, and Paint comes before the typing, so that
        // "Hi" stands on navy. The tests look for that navy in the preview.
        PickForeground(9); // red
        PickBackground(4); // navy
        FocusEditor();
        Press("Paint");
        harness.Type(QStringLiteral("Hi $1"));
        harness.Key(QStringLiteral("Return"));
        Press("Bold");
        harness.Type(QStringLiteral("bye"));
    }
};

} // namespace

TEST_F(UserJourney, ComposeShowSaveInEveryFormatAndOpenAgain) {
    Compose();
    ASSERT_TRUE(PressUntil("Show", [&] {
        // "<XXXXXX> " fills columns 0 to 8, so column 9 holds the first cell of the text. Each
        // check takes a new screenshot, as the preview changes some time after the press.
        return harness.Screenshot().pixelColor(At(ConsoleCellX(9) + 2, ConsoleFirstRowY)) ==
               QColor(0, 0, 128);
    }));
    harness.SaveScreenshot(harness.Screenshot().copy(frame), QStringLiteral("composed.png"));

    // The four saves differ only in the extension, and each is held against the expected file of
    // the same name.
    for (const char* name : {"popup.mcl", "popup.mcp", "popup.pcl", "popup.col"}) {
        ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QString::fromLatin1(name))));
        EXPECT_EQ(WaitForFile(InWorkDir(QString::fromLatin1(name))), Expected(name)) << name;
    }
    // A loop of its own, after all the first saves: those must come from the composed text, not
    // from a file read back. Saving "popup.pcl" again as "again-popup.pcl", for instance, has to
    // give the same expected bytes.
    for (const char* name : {"popup.mcl", "popup.mcp", "popup.pcl", "popup.col"}) {
        const QString again = QStringLiteral("again-") + QString::fromLatin1(name);
        ASSERT_TRUE(AnswerFileDialog("Open", InWorkDir(QString::fromLatin1(name))));
        ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(again)));
        EXPECT_EQ(WaitForFile(InWorkDir(again)), Expected(name)) << "opened and saved " << name;
    }
}

// File > Export preview: the dialog's first choices, then the Save dialog; the picture holds
// the preview's cells as the console shows them.
TEST_F(UserJourney, ThePreviewIsExportedAsAPicture) {
    Compose();
    ASSERT_TRUE(PressUntil("Show", [&] {
        return harness.Screenshot().pixelColor(At(ConsoleCellX(9) + 2, ConsoleFirstRowY)) ==
               QColor(0, 0, 128);
    }));
    QString dialog;
    // Choosing the menu item is tried up to three times, with four seconds each for the dialog to
    // appear. The loop ends as soon as there is a window id.
    for (int attempt = 0; attempt < 3 && dialog.isEmpty(); ++attempt) {
        FileMenuItem(8);
        dialog = harness.WaitForWindow(QStringLiteral("Export preview"), std::chrono::seconds(4));
    }
    // Taken before the assertion, so that a run in which the dialog stayed away still leaves a
    // picture of the screen.
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("export-menu.png"));
    ASSERT_FALSE(dialog.isEmpty()) << "the export dialog did not show";
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("export-dialog.png"));
    // Return goes to whichever window has the focus, so the key must wait until the dialog has it.
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    harness.Key(QStringLiteral("Return"));
    const QString path = InWorkDir(QStringLiteral("shown"));
    // Return has already asked for the Save dialog. The callback therefore presses nothing and
    // only waits, up to eight seconds, for the dialog to show.
    ASSERT_TRUE(AnswerFileDialog(QStringLiteral("Save"), path, [&](const auto& shown) {
        return XvfbHarness::WaitFor(shown, std::chrono::seconds(8));
    }));
    // The name was given as "shown", without an extension, and the program is expected to add
    // ".png". Waiting for content comes first, because the image is loaded from the same file
    // next.
    ASSERT_NE(WaitForFile(path + QStringLiteral(".png")), "");
    const QImage picture(path + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull());
    // The navy behind «Hi» after the nine cells of «<XXXXXX> », and white after the text.
    EXPECT_EQ(picture.pixelColor(9 * 8 + 2, 2), QColor(0, 0, 128));
    EXPECT_EQ(picture.pixelColor(60 * 8, 2), QColor(Qt::white));
    // Eighty columns of eight pixels make the picture 640 pixels wide, however short the text is.
    EXPECT_EQ(picture.width(), 8 * 80);
}

TEST_F(UserJourney, SetupChangesTheNickAndChannelOfTheNextShow) {
    FileMenuItem(10);
    const QString setup = harness.WaitForWindow(QStringLiteral("Tintrow Setup"));
    ASSERT_FALSE(setup.isEmpty());
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), setup});
    harness.ClickAt(InWindow(setup, 150, 18));
    // Selecting everything first makes the typed name replace the old one instead of being added
    // to it.
    harness.Key(QStringLiteral("ctrl+a"));
    harness.Type(QStringLiteral("Bob"));
    harness.ClickAt(InWindow(setup, 150, 82));
    harness.Key(QStringLiteral("ctrl+a"));
    harness.Type(QStringLiteral("#party"));
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("setup.png"));
    const QString settings = InWorkDir(QStringLiteral("Tintrow.set"));
    // The click is repeated until the settings file exists, at the point 123 right and 124 down
    // from the window's top left.
    ASSERT_TRUE(
        ClickUntil(InWindow(setup, 86 + 37, 112 + 12), [&] { return QFile::exists(settings); }));
    // Only the first and third values were edited, so the middle line must come through unchanged.
    EXPECT_EQ(WaitForFile(settings), "Bob\r\nXXXXXX\r\n#party\r\n");

    // "<Bob> " is six cells wide: the navy text starts at column 6, not 9.
    PickBackground(4);
    FocusEditor();
    Press("Paint");
    // The variable is typed, not the channel's name: six navy cells can then only come from the
    // channel that was just stored.
    harness.Type(QStringLiteral("$chan"));
    ASSERT_TRUE(PressUntil("Show", [&] {
        return harness.Screenshot().pixelColor(At(ConsoleCellX(6) + 2, ConsoleFirstRowY)) ==
               QColor(0, 0, 128);
    }));
    // One picture serves the three checks below, so they all speak of the same moment.
    const QImage shot = harness.Screenshot();
    EXPECT_EQ(shot.pixelColor(At(ConsoleCellX(5) + 2, ConsoleFirstRowY)), QColor(255, 255, 255));
    // "#party" is six characters: navy through column 11, white after it.
    EXPECT_EQ(shot.pixelColor(At(ConsoleCellX(11) + 2, ConsoleFirstRowY)), QColor(0, 0, 128));
    EXPECT_EQ(shot.pixelColor(At(ConsoleCellX(12) + 2, ConsoleFirstRowY)), QColor(255, 255, 255));
}

TEST_F(UserJourney, UnknownNamesReachTheChooserInSaveAndOpen) {
    FocusEditor();
    harness.Type(QStringLiteral("some notes"));
    // The extension ".log" does not settle the format, so the program has to ask for it before it
    // writes.
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("notes.log"))));
    const QString chooser = harness.WaitForWindow(QStringLiteral("File_type selection"));
    ASSERT_FALSE(chooser.isEmpty());
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("chooser.png"));
    // OK, with the raw coloured popup checked.
    const QString notes = InWorkDir(QStringLiteral("notes.log"));
    ASSERT_TRUE(
        ClickUntil(InWindow(chooser, 16 + 37, 144 + 12), [&] { return QFile::exists(notes); }));
    // The raw format adds nothing: no codes, and no line break at the end.
    EXPECT_EQ(WaitForFile(notes), "some notes");

    ASSERT_TRUE(AnswerFileDialog("Open", InWorkDir(QStringLiteral("notes.log"))));
    // The answered chooser is hidden; wait until it is shown again before clicking Cancel.
    const QString reopened = harness.WaitForWindow(QStringLiteral("File_type selection"));
    ASSERT_FALSE(reopened.isEmpty());
    // Cancel is placed from the right edge, so its position needs the real width: for a window 300
    // wide the click lands at 300 - 99 + 37 = 238.
    const int width = harness.WindowGeometry(reopened).width();
    ASSERT_TRUE(ClickUntil(InWindow(reopened, width - 99 + 37, 144 + 12),
                           [&] { return WaitUntilGone(QStringLiteral("File_type selection")); }));
    // Nothing was read: the editor still holds what was typed.
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("check.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("check.col"))), "some notes");
}

TEST_F(UserJourney, FailedSaveShowsItsMessageAndLosesNothing) {
    // A plain file stands where the path "file/popup.mcl" needs a directory, so the save must fail
    // whatever rights the test runs with.
    QFile blocker(InWorkDir(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("a file");
    blocker.close();
    FocusEditor();
    harness.Type(QStringLiteral("keep this"));
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("file/popup.mcl"))));
    // The title is matched as a whole, so "Tintrow" finds the message box and not a window such as
    // "Tintrow Setup".
    const QString message = harness.WaitForWindow(QStringLiteral("Tintrow"));
    ASSERT_FALSE(message.isEmpty()) << "an error message box";
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("failed-save.png"));
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), message});
    harness.Key(QStringLiteral("Return"));

    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("safe.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("safe.col"))), "keep this");
    // The listing is sorted by name and leaves out directories and hidden files. A partly written
    // popup file under any other visible name would show up here as an extra entry.
    EXPECT_EQ(QDir(harness.WorkDir()).entryList(QDir::Files),
              QStringList({QStringLiteral("file"), QStringLiteral("safe.col")}));
}

TEST_F(UserJourney, LinesAfterAnEmptyLineAreNotLostWithoutAWord) {
    FocusEditor();
    harness.Type(QStringLiteral("one"));
    harness.Key(QStringLiteral("Return"));
    harness.Key(QStringLiteral("Return"));
    harness.Type(QStringLiteral("three"));

    // Show tells which lines it leaves out above the preview, without a box that takes the
    // keys: typing on after F5 goes on at the caret.
    harness.Key(QStringLiteral("F5"));
    // The text joins "three" only if F5 left the focus and the caret in the editor; the save to
    // "all.col" below proves it.
    harness.Type(QStringLiteral(" and more"));
    // Absence can only be shown by waiting, so a passing run spends the full two seconds here.
    EXPECT_TRUE(harness.WaitForWindow(QStringLiteral("Tintrow"), std::chrono::seconds(2)).isEmpty())
        << "no box waits for a key";
    harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("show-leaves-out.png"));

    // A converted save asks first: Escape keeps the file unwritten, Return writes it.
    const QString mcp = InWorkDir(QStringLiteral("popup.mcp"));
    // Escape has to come first: once Return has written the file, its absence could no longer show
    // that declining works.
    for (const char* answer : {"Escape", "Return"}) {
        ASSERT_TRUE(AnswerFileDialog("Save", mcp));
        const QString question = harness.WaitForWindow(QStringLiteral("Tintrow"));
        ASSERT_FALSE(question.isEmpty()) << "a question";
        harness.SaveScreenshot(harness.Screenshot(), QStringLiteral("save-leaves-out.png"));
        harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
        harness.Key(QString::fromLatin1(answer));
        if (std::string(answer) == "Escape") {
            // The raw save shows that the editor still holds all three lines. As it is made after
            // the refusal, waiting for it also gives a wrongly started write time to appear before
            // the check that follows.
            ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("all.col"))));
            EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("all.col"))),
                      "one\r\n\r\nthree and more");
            EXPECT_FALSE(QFile::exists(mcp)) << "declined, nothing was written";
        }
    }
    // Only the line before the empty one is converted; "three and more" is what the question was
    // about.
    EXPECT_EQ(WaitForFile(mcp), "/say one\r\n");
}

TEST_F(UserJourney, ARawFileWithLfLineBreaksSavesBackUnchanged) {
    const QString name = InWorkDir(QStringLiteral("README"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("unix\nline breaks\n");
    file.close();
    // Bare line feeds must survive both ways, although line breaks typed in the editor are saved
    // as "\r\n".
    ASSERT_TRUE(AnswerFileDialog("Open", name));
    const QString chooser = harness.WaitForWindow(QStringLiteral("File_type selection"));
    ASSERT_FALSE(chooser.isEmpty()) << "a name without a dot opens, through the chooser";
    const QString saved = InWorkDir(QStringLiteral("README.col"));
    // OK, with the raw coloured popup checked, reads the file; saving it gives the same bytes.
    ASSERT_TRUE(XvfbHarness::WaitFor([&] { return harness.WindowGeometry(chooser).isValid(); },
                                     std::chrono::seconds(10)));
    // A single click, since reading a file leaves nothing on disk to poll for. The save that
    // follows shows whether it worked.
    harness.ClickAt(InWindow(chooser, 16 + 37, 144 + 12));
    ASSERT_TRUE(AnswerFileDialog("Save", saved));
    EXPECT_EQ(WaitForFile(saved), "unix\nline breaks\n");
}

TEST_F(UserJourney, EscapeLeavesEveryDialogAndGivesTheMainWindowBack) {
    // Gives false if the dialog never shows or does not go away after Escape. The picture is cut
    // to the dialog's own frame and must be taken while it is still open.
    const auto leaveWithEscape = [&](const QString& title, const QString& screenshot) {
        const QString dialog = harness.WaitForWindow(title);
        if (dialog.isEmpty())
            return false;
        harness.SaveScreenshot(harness.Screenshot().copy(harness.WindowGeometry(dialog)),
                               screenshot);
        harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
        harness.Key(QStringLiteral("Escape"));
        return WaitUntilGone(title);
    };

    FileMenuItem(10);
    ASSERT_TRUE(leaveWithEscape(QStringLiteral("Tintrow Setup"), QStringLiteral("setup-box.png")));
    EXPECT_FALSE(QFile::exists(InWorkDir(QStringLiteral("Tintrow.set"))))
        << "Escape is Cancel: nothing is stored";

    ASSERT_TRUE(PressUntil("About", [&] {
        // The short wait makes each check brief, so that the press can be repeated; the default
        // wait would hold up the next try.
        return !harness.WaitForWindow(QStringLiteral("About"), std::chrono::milliseconds(500))
                    .isEmpty();
    }));
    ASSERT_TRUE(leaveWithEscape(QStringLiteral("About"), QStringLiteral("about-box.png")));

    FocusEditor();
    harness.Type(QStringLiteral("kept"));
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("notes.txt"))));
    ASSERT_TRUE(
        leaveWithEscape(QStringLiteral("File_type selection"), QStringLiteral("chooser-box.png")));
    // Leaving the chooser is Cancel, and the main window takes commands again.
    ASSERT_TRUE(AnswerFileDialog("Save", InWorkDir(QStringLiteral("check.col"))));
    EXPECT_EQ(WaitForFile(InWorkDir(QStringLiteral("check.col"))), "kept");
    // Checked after "check.col" has arrived, so a write that the cancelled save had started would
    // have had time to show.
    EXPECT_FALSE(QFile::exists(InWorkDir(QStringLiteral("notes.txt"))));
}
