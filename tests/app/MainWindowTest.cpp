/*
 * Drives the whole main window through its real buttons, menus and keys, and checks what reaches
 * the document, the preview, the title, the dialogs and the stored settings. A program is built
 * for each test or table row, with scripted file prompts and recorded messages in place of dialogs
 * that would wait for a user. Data goes in through the document, the editor or a temporary file,
 * and results are read back from the console cells, the recorder and the files written. Commands
 * that may end the program run inside a real event loop, so that ending and staying can be told
 * apart. Results that arrive through events are waited for, which makes showing the window and
 * waiting for its exposure a precondition of the focus, layout and scrolling checks.
 */
#include "app/MainWindow.h"
#include "app/AboutBox.h"
#include "app/ClientLayout.h"
#include "app/ColorGrid.h"
#include "app/FileLifeCycle.h"
#include "app/PopupEditor.h"
#include "app/PreviewNotice.h"
#include "app/Program.h"
#include "app/RecentFiles.h"
#include "app/WindowTitle.h"
#include "console/ColorConsole.h"
#include "files/FileTypeChooser.h"
#include "platform/TextFile.h"
#include "preview/PreviewRoom.h"
#include "settings/SetupDialog.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestText.h"
#include "tests/support/UnrepeatedLines.h"
#include "tools/CharacterMap.h"
#include "tools/IrcLineRoom.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Runs the action inside the program's event loop: 0 when it ends the program, -1 when the loop
// is still running after it.
int ExitCodeOf(const std::function<void()>& action) {
    // Both timers go with this context, so that none is left to end a later loop. The program
    // ends inside the action, however long that takes (a save under a sanitizer takes long); the
    // 50 ms count from its end.
    QObject context;
    // The action is queued rather than called here, because QCoreApplication::exit() has no effect
    // before an event loop runs. An action that closes the program therefore finds the loop below
    // already running.
    QTimer::singleShot(0, &context, [&context, &action] {
        action();
        QTimer::singleShot(50, &context, [] { QCoreApplication::exit(-1); });
    });
    // Returns 0 when the action ended the loop, since the second timer's exit(-1) then comes too
    // late. An action that itself pumps events, such as a wait, still gets its full time, as the
    // second timer starts only after it returns.
    return QCoreApplication::exec();
}

// Rows count from 0. The console pads a row with blanks up to its width, so the row is trimmed
// before it is compared with a line of text.
std::string PreviewRow(const TForm1& form, int row) {
    return Trimmed(form.ColorConsole1->RowText(row));
}

// GoogleTest builds a new fixture object for each test, so form, program, messages, prompt and
// dir, which come from FreshProgram, carry nothing over from one test to the next.
struct MainWindowTest : ::testing::Test, FreshProgram {
    // The window on screen and active, with the keys in the editor.
    void ShowWithTheEditorActive() {
        form.show();
        // A failed ASSERT leaves only this function, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE, so that they do not go on to send keys to a window that
        // has no focus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.Memo1->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

} // namespace

TEST_F(MainWindowTest, ControlsHaveTheirCaptionsAndPlaces) {
    EXPECT_EQ(form.windowTitle(), "Tintrow v.1.02");
    // The places below count from this client size. The button column, for example, starts 644 -
    // 552 = 92 pixels from the right edge, a distance that the window keeps as it grows.
    EXPECT_EQ(form.centralWidget()->size(), QSize(644, 397));
    const struct {
        QPushButton* button;
        const char* caption;
        QRect geometry;
    } buttons[] = {
        {form.Button2, "Open", {552, 0, 73, 25}},
        {form.Button3, "Save", {552, 32, 73, 25}},
        {form.Button4, "Show", {552, 64, 73, 25}},
        {form.Button11, "Drag show", {552, 96, 75, 25}},
        {form.Button6, "About", {552, 144, 75, 25}},
        {form.Button1, "Exit", {552, 192, 73, 25}},
        {form.Button10, "Chr", {552, 240, 65, 17}},
        {form.Button9, "Underln", {552, 264, 65, 17}},
        {form.Button8, "Bold", {552, 288, 65, 17}},
        {form.Button7, "Fpaint", {552, 312, 65, 17}},
        {form.Button5, "Paint", {552, 336, 65, 17}},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.caption;
    }
    // The preview where it always stood; the splitter's one-pixel handle takes the editor's last
    // rows.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The editor and the preview stand inside the splitter, so their own geometry() is relative to
    // it. Mapping their corner to the central widget gives places that can be compared with those
    // of the buttons.
    const auto inClient = [&](QWidget* w) {
        return QRect(w->mapTo(form.centralWidget(), QPoint()), w->size());
    };
    // The two panes and the handle share 369 pixels: 183 for the editor, 1 for the handle and 185
    // for the preview, which therefore starts at 184.
    EXPECT_EQ(inClient(form.Memo1), QRect(8, 0, 537, 183));
    EXPECT_EQ(inClient(form.ColorConsole1), QRect(8, 184, 537, 185));
    EXPECT_EQ(form.ColorGrid1->geometry(), QRect(8, 368, 528, 25));
    EXPECT_EQ(form.Memo2->geometry(), QRect(560, 368, 49, 25));
    // The editor never wraps: a line wider than it scrolls sideways.
    form.Document().SetText(std::string(500, 'x'));
    // The two scroll bars prove it together: 500 characters need more than the 537 pixels of
    // width, so there is something to scroll sideways, while one line that does not wrap needs no
    // second row.
    EXPECT_GT(form.Memo1->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.Memo1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.Memo2->toPlainText(), "TeSt*");
    EXPECT_TRUE(form.Memo2->isReadOnly());
}

TEST_F(MainWindowTest, MenusHaveMnemonicsAndShowTheirKeys) {
    const QList<QAction*> top = form.menuBar()->actions();
    QStringList titles;
    for (QAction* action : top)
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Tools", "&Paint", "&Help"}));
    // Paint stands in the menu bar as a command of its own. It opens no menu, so code that walks
    // the bar must allow for a null menu() here.
    EXPECT_EQ(top[3]->menu(), nullptr);
    QStringList fileItems;
    for (QAction* action : form.File1->actions())
        fileItems << action->text();
    EXPECT_EQ(fileItems,
              QStringList({"&New", "&Open", "I&mport ANSI art...", "Open &Recent",
                           "&Import picture...", "&Save", "Save &As", "Export pre&view...",
                           "P&lay to channel...", "Se&tup", "Pr&eferences\u2026", "E&xit"}));

    using K = QKeySequence;
    // The table is written out by hand rather than read from the window, so that two actions that
    // swapped their keys would fail. The last two checks below cover commands that must stay
    // without a key.
    const struct {
        QAction* action;
        QKeySequence key;
    } keys[] = {
        {form.New1, K("Ctrl+N")},       {form.Open1, K("Ctrl+O")},
        {form.Save1, K("Ctrl+S")},      {form.SaveAs1, K("Ctrl+Shift+S")},
        {form.Exit1, K("Ctrl+Q")},      {form.Undo1, K("Ctrl+Z")},
        {form.Redo1, K("Ctrl+Y")},      {form.Cut1, K("Ctrl+X")},
        {form.Copy1, K("Ctrl+C")},      {form.Paste1, K("Ctrl+V")},
        {form.SelectAll1, K("Ctrl+A")}, {form.Show1, K("F5")},
        {form.Colour1, K("Ctrl+K")},    {form.Bold1, K("Ctrl+B")},
        {form.Underline1, K("Ctrl+U")},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(k.action->shortcut(), k.key) << k.action->text().toStdString();
        // A shortcut shows in its menu item only when the item is in a menu.
        EXPECT_TRUE(qobject_cast<QMenu*>(k.action->associatedObjects().value(0)) != nullptr)
            << k.action->text().toStdString();
    }
    EXPECT_TRUE(form.Setup1->shortcut().isEmpty());
    EXPECT_TRUE(form.Paint1->shortcut().isEmpty());
}

// The text changes here in five ways: set by the program, cut, brought back by undo, and emptied
// by New, after an empty start. The command has to follow the text itself and not one particular
// way of editing it.
TEST_F(MainWindowTest, SelectAllIsOfferedOnlyWithText) {
    EXPECT_FALSE(form.SelectAll1->isEnabled());
    form.Document().SetText("ab");
    EXPECT_TRUE(form.SelectAll1->isEnabled());
    form.Memo1->selectAll();
    form.Memo1->cut();
    EXPECT_FALSE(form.SelectAll1->isEnabled());
    form.Memo1->undo();
    EXPECT_TRUE(form.SelectAll1->isEnabled());
    form.New1->trigger();
    EXPECT_FALSE(form.SelectAll1->isEnabled());
}

TEST_F(MainWindowTest, FormattingKeysReachTheWindowThroughTheEditor) {
    ASSERT_NO_FATAL_FAILURE(ShowWithTheEditorActive());
    // With no selection, Ctrl+B and Ctrl+U insert one control character, and Ctrl+K inserts the
    // colour code for the picker's start colours, black on white, which is 1,0. The literal is
    // split after \x03 because a hex escape takes in the hex digits that follow it.
    const struct {
        QKeyCombination key;
        const char* inserted;
    } cases[] = {
        {Qt::CTRL | Qt::Key_B, "\x02"},
        {Qt::CTRL | Qt::Key_U, "\x1f"},
        {Qt::CTRL | Qt::Key_K, "\x03"
                               "1,0"},
    };
    // The editor is emptied before each key, so the whole document afterwards is what that one key
    // inserted. The key goes to the editor and not to the window, because the editor must let
    // these combinations through for the actions to see them.
    for (const auto& c : cases) {
        form.Document().SetText("");
        QTest::keyClick(form.Memo1, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(form.Document().GetText(), c.inserted);
    }
    // The editor's own keys stay with it: Ctrl+A selects, Alt+F types nothing.
    form.Document().SetText("ab");
    QTest::keyClick(form.Memo1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form.Memo1->HasSelection());
    QTest::keyClick(form.Memo1, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(form.Document().GetText(), "ab");
}

// The preview takes the keys on the way, since the arrow and page keys scroll it, and its frame
// says so; Tab comes round to the editor again.
TEST_F(MainWindowTest, TabLeavesTheEditorForPlacesThatShowTheFocus) {
    ASSERT_NO_FATAL_FAILURE(ShowWithTheEditorActive());
    const QColor highlight = form.ColorConsole1->palette().color(QPalette::Highlight);
    // Takes one pixel from the middle of the left edge of the drawn widget, where the frame is. It
    // tells focus by what the user sees there, not by asking the widget for its state.
    const auto previewEdge = [&] {
        const QImage image = form.ColorConsole1->grab().toImage();
        return image.pixelColor(0, image.height() / 2);
    };
    EXPECT_NE(previewEdge(), highlight);
    QStringList stops;
    // The limit of 20 ends the loop if Tab never comes back to the editor. The expected round has
    // 15 stops, the editor being the last, so a wrong order shows in the comparison below instead
    // of hanging the test.
    while (stops.size() < 20) {
        // Each Tab goes to the widget that has the focus now, as a real key would. focusWidget()
        // is null while the window is not active, which is why the test starts with
        // ShowWithTheEditorActive.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
        if (form.Memo1->hasFocus())
            break;
        if (form.ColorConsole1->hasFocus()) {
            EXPECT_EQ(previewEdge(), highlight);
        }
    }
    EXPECT_EQ(stops, QStringList({"ColorConsole1", "Button2", "Button3", "Button4", "Button11",
                                  "Button6", "Button1", "Button10", "Button9", "Button8", "Button7",
                                  "Button5", "EncodingStatus", "KindStatus", "Memo1"}));
    EXPECT_NE(previewEdge(), highlight);
}

TEST_F(MainWindowTest, EveryButtonHasAToolTip) {
    // findChildren searches the whole tree below the window, so a button added later without a tip
    // fails here although nobody lists it.
    for (QPushButton* button : form.findChildren<QPushButton*>())
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->text().toStdString();
    EXPECT_EQ(form.Button11->toolTip(), "Drag show: preview in black on white, without colours");
}

TEST_F(MainWindowTest, StartUpState) {
    EXPECT_TRUE(form.Document().GetText().empty());
    EXPECT_EQ(form.ColorGrid1->ForegroundColor(), Black);
    EXPECT_EQ(form.ColorGrid1->BackgroundColor(), White);
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_FALSE(program.State().MonochromePreview);
    // Nick is the prefix that the preview prints before a line: the bare name in angle brackets
    // and a space, 1 + 6 + 1 + 1 = 9 characters. The text of a line therefore starts in column 9,
    // which other tests rely on.
    EXPECT_EQ(program.State().identity.Nick, "<XXXXXX> ");
    EXPECT_EQ(program.State().identity.TargetNick, "XXXXXX");
    EXPECT_EQ(program.State().identity.Channel, "#tintrow");

    // The other windows exist from the start but stay hidden, so their titles can be read without
    // opening them. The character window is disabled as well, until Chr enables and shows it.
    EXPECT_FALSE(program.Setup().isVisible());
    EXPECT_FALSE(program.Form4().isVisible());
    EXPECT_FALSE(program.Form4().isEnabled());
    EXPECT_FALSE(program.AboutBox().isVisible());
    EXPECT_FALSE(program.filtype().isVisible());
    EXPECT_EQ(program.Setup().windowTitle(), "Tintrow Setup");
    EXPECT_EQ(program.Form4().windowTitle(), "Tintrow Character's");
    EXPECT_EQ(program.AboutBox().windowTitle(), "About");
    EXPECT_EQ(program.filtype().windowTitle(), "File_type selection");

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The focus arrives through the event loop after the window is exposed, so it is waited for
    // and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Memo1->hasFocus(); }, 2000));
}

TEST_F(MainWindowTest, NewEmptiesTheEditorAndTheWorkingLines) {
    form.Document().SetText("one\r\ntwo");
    // Two groups of working lines are filled in to tell them apart: New clears the popup lines but
    // leaves the export lines and their count alone. Clearing the whole arrays object would fail
    // the last two checks.
    program.State().arrays.PopupLines.Set(3, "x");
    program.State().arrays.ExportLines.Set(0, "kept");
    program.State().arrays.ExportLineCount = 4;
    form.New1->trigger();
    EXPECT_EQ(form.Document().GetText(), "");
    const PopupLineArray& lines = program.State().arrays.PopupLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].empty());
    EXPECT_EQ(program.State().arrays.ExportLines[0], "kept");
    EXPECT_EQ(program.State().arrays.ExportLineCount, 4);
}

TEST_F(MainWindowTest, AnImportBecomesANewUnsavedDocumentOfItsKind) {
    form.Document().SetText("old");
    // AskUnsaved is the hook through which the question about unsaved changes is put. Replacing it
    // answers the question without a dialog, and Cancel must make NewDocumentOf return false with
    // the document untouched.
    form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Cancel; };
    // Two default positions are the same place, the start of the text, so nothing is replaced and
    // "typed " is put in front of "old".
    form.Memo1->Replace({}, {}, "typed ");
    EXPECT_FALSE(form.NewDocumentOf("art", TextEncoding::Utf8, DocumentKind::Art));
    EXPECT_EQ(form.Document().GetText(), "typed old");

    form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Discard; };
    // The text comes in with bare line feeds and is kept with CR LF, the empty line in the middle
    // included. Nothing on disk holds it yet, so the document counts as modified and the title
    // carries the star.
    ASSERT_TRUE(form.NewDocumentOf("\xE2\x96\x80\n\n\xE2\x96\x84\n", TextEncoding::Utf8,
                                   DocumentKind::Art));
    EXPECT_EQ(form.Document().GetText(), "\xE2\x96\x80\r\n\r\n\xE2\x96\x84\r\n");
    EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Art);
    EXPECT_TRUE(form.Files1->Modified());
    EXPECT_TRUE(form.windowTitle().contains(u'*'));
}

TEST_F(MainWindowTest, PickerClicksChooseColoursAndRecolourTheSwatch) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TColorGrid& grid = *form.ColorGrid1;
    // The left button chooses the foreground and the right one the background. Clicking at the
    // centre of CellRect goes through the grid's own hit test, so the drawn cells and the cells
    // that answer to the mouse have to agree.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(3).center());
    QTest::mouseClick(&grid, Qt::RightButton, {}, grid.CellRect(0).center());
    EXPECT_EQ(grid.ForegroundColor(), Olive);
    EXPECT_EQ(grid.BackgroundColor(), Black);
    // The grid reports its colour value, Olive, while the swatch paints that colour as red 255,
    // green 153, blue 0. The two checks are separate because the value and the shade on screen are
    // not the same thing.
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Text), QColor(255, 153, 0));
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Base), QColor(0, 0, 0));
}

TEST_F(MainWindowTest, SetupDisablesTheMainWindowAndChrKeepsItEnabled) {
    form.Setup1->trigger();
    EXPECT_TRUE(program.Setup().isVisible());
    EXPECT_FALSE(form.isEnabled());
    // Setup is still open and holds the window disabled. A button whose parent is disabled ignores
    // click(), so the window is enabled by hand before Chr is tried.
    form.setEnabled(true);
    form.Button10->click();
    EXPECT_TRUE(program.Form4().isVisible());
    EXPECT_TRUE(program.Form4().isEnabled());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(MainWindowTest, StandardOutputShowsInTheConsole) {
    EXPECT_EQ(form.ColorConsole1->Options(),
              TConsoleOptions({coAutoTracking, coCheckBreak, coLazyWrite, coStdOutput}));
    EXPECT_EQ(form.ColorConsole1->Cols(), 80);
    // Written text may wait in the file's buffer, so it shows only after the flush. The trailing
    // space in the comparison checks that the cell after the word is blank.
    textfile::Write(textfile::Output(), "hello");
    textfile::Flush(textfile::Output());
    EXPECT_EQ(form.ColorConsole1->RowText(0).substr(0, 6), "hello ");
}

// The line carries the colour code 4,1, whose background is black, so a coloured preview has a
// black cell behind the x and a monochrome one a white cell. Column 9 is the x, the first cell
// after the 9 characters of the nick.
TEST_F(MainWindowTest, ShowAndDragShowRenderTheEditor) {
    form.Document().SetText("\x03"
                            "4,1x");
    form.Button4->click();
    const TColorConsole& console = *form.ColorConsole1;
    const auto back = [&](int col) {
        return console.Attrs().GetAttr(console.AttrCellAt(col, 0))->BkColor();
    };
    EXPECT_EQ(console.RowText(0).substr(0, 10), "<XXXXXX> x");
    EXPECT_EQ(back(9), Black);
    form.Button11->click();
    EXPECT_EQ(back(9), White);
    // Drag show is monochrome for its one rendering only. If the flag stayed set, the next Show
    // would come out white instead of black.
    EXPECT_FALSE(program.State().MonochromePreview);
    form.Show1->trigger();
    EXPECT_EQ(back(9), Black);
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(MainWindowTest, FailedPreviewShowsTheErrorAndGivesTheEditorTheFocus) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The preview is written through standard output, so taking away coStdOutput makes the write
    // fail. The focus is put on the preview first, so that finding it in the editor afterwards
    // shows that the failed command moved it.
    form.ColorConsole1->SetOptions(form.ColorConsole1->Options().Without(coStdOutput));
    form.ColorConsole1->setFocus();
    form.Button4->click();
    EXPECT_EQ(messages.errors, QStringList({"I/O error 103"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Memo1->hasFocus(); }, 2000));
}

// The notice stands above the preview and never takes the keyboard: keys typed after Show go on
// into the editor where the caret was, whatever the notice says.
TEST_F(MainWindowTest, PreviewSaysWhichLinesItLeavesOutAndWhyWithoutTakingTheKeyboard) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::string long103;
    for (int i = 0; i < 103; ++i)
        long103 += "line\r\n";
    const struct {
        std::string text;
        QString notice;
    } cases[] = {
        {"one\r\n\r\nthree",
         "The preview leaves out 2 lines: a popup ends at its first empty line, line 2."},
        {"one\r\ntwo\r\n\r\n\r\nfive\r\n\r\n",
         "The preview leaves out 3 lines: a popup ends at its first empty line, line 3."},
        {long103, "The preview leaves out 2 lines: a popup holds at most 101 lines."},
        {"a\r\nb\r\n\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        form.Document().SetText(c.text);
        // The caret stands after the first character of the first line, so typing " ab" there
        // turns "one" into "o abne". Keys that went to the notice, or a caret that moved, would
        // show in the first four characters.
        form.Memo1->Select({0, 1}, {0, 1});
        form.Show1->trigger();
        EXPECT_EQ(form.PreviewNotice1->Text(), c.notice) << c.text;
        EXPECT_EQ(form.PreviewNotice1->isVisible(), !c.notice.isEmpty()) << c.text;
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Memo1->hasFocus(); }, 2000));
        QTest::keyClicks(QApplication::focusWidget(), " ab");
        EXPECT_EQ(form.Memo1->Text().Line(0).substr(0, 4), c.text.substr(0, 1) + " ab") << c.text;
    }
    EXPECT_TRUE(messages.notices.isEmpty()) << "no notice box waits for a key";
    form.PreviewNotice1->CloseButton->click();
    EXPECT_FALSE(form.PreviewNotice1->isVisible());
    // Another popup in the editor: the notice spoke of the one before.
    form.Document().SetText(long103);
    form.Show1->trigger();
    ASSERT_TRUE(form.PreviewNotice1->isVisible());
    // A text set by the program puts away the notice at once, without another Show, since the
    // notice would otherwise describe lines that are no longer in the editor.
    form.Document().SetText("another");
    EXPECT_FALSE(form.PreviewNotice1->isVisible());
}

// Show puts every character of a long line in the preview, and the live preview keeps it whole
// while the user types into it; past the cell limit the notice says which lines it shows.
TEST_F(MainWindowTest, PreviewShowsEveryCharacterOfLongLines) {
    // Counts over the whole grid, not just the visible rows, so the parts of a wrapped line are
    // all included. The nick adds nothing to the count, because its X is a capital and the test
    // looks for a small x.
    const auto cellsHolding = [&](char32_t character) {
        long long n = 0;
        const TColorConsole& console = *form.ColorConsole1;
        for (int r = 0; r < console.Rows(); ++r)
            for (int c = 0; c < console.Cols(); ++c)
                n += console.CharAt(c, r) == character ? 1 : 0;
        return n;
    };
    // The second case has characters of three bytes each in UTF-8: 1,600 of them are 4,800 bytes
    // but must fill 1,600 cells. A preview that counted bytes, or split a character where a row
    // ends, would give another number.
    const struct {
        TextEncoding encoding;
        std::string piece;
        char32_t character;
        int count;
    } cases[] = {
        {TextEncoding::Windows1252, "x", U'x', 203082},
        {TextEncoding::Utf8, "\xE2\x96\x88", U'\u2588', 1600},
    };
    for (const auto& c : cases) {
        std::string line;
        for (int i = 0; i < c.count; ++i)
            line += c.piece;
        form.Document().SetText("first\r\n\x03"
                                "4,1" +
                                line + "\r\nlast");
        form.Document().SetEncoding(c.encoding);
        form.Show1->trigger();
        EXPECT_EQ(cellsHolding(c.character), c.count);
        EXPECT_EQ(form.PreviewNotice1->Text(), "");
        form.LivePreview1->setChecked(true);
        // Column 4 on the second line is just behind the four bytes of its colour code, so the new
        // character becomes text and leaves the code whole. The count must then rise by exactly
        // one.
        form.Memo1->Replace({1, 4}, {1, 4}, c.piece);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cellsHolding(c.character) == c.count + 1; }, 5000))
            << cellsHolding(c.character);
        // Switched off again, so that in the next round Show alone accounts for what is in the
        // preview.
        form.LivePreview1->setChecked(false);
    }

    // The text is made too large on purpose: 101 lines of 340,000 characters need 34,340,000
    // cells, above the limit of 33,554,432. At that length 98 lines need 33,320,000 and 99 would
    // need 33,660,000, so the notice has to name a number below 101.
    const std::string text = UnrepeatedLines(PopupLineCapacity, 340000);
    form.Document().SetText(text);
    form.Document().SetEncoding(TextEncoding::Windows1252);
    form.Show1->trigger();
    // The number of lines shown is worked out from the cells themselves, and the notice is then
    // held to it. Whole-number division drops whatever does not make up a full line.
    const long long shown = (cellsHolding(U'x') + cellsHolding(U'y')) / 340000;
    EXPECT_EQ(form.PreviewNotice1->Text(),
              QStringLiteral("The preview shows only the first %1 of 101 lines: the rest would "
                             "take more than the 33,554,432 character cells a preview holds.")
                  .arg(shown));
    EXPECT_LE(static_cast<long long>(form.ColorConsole1->Cols()) * form.ColorConsole1->Rows(),
              WindowPreviewCellLimit);
}

// The preview's rows end with the last row written: its scroll range ends there for a popup and
// for art (an empty line a row of its own), and at the bottom of it the art's last line is in
// view.
TEST_F(MainWindowTest, ThePreviewScrollsToItsLastWrittenRowAndNoFurther) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TColorConsole& console = *form.ColorConsole1;
    // The art has far more lines than the 101 that a popup may hold, and all of them must get
    // rows. Both cases end with a line feed, which must not add an empty row at the bottom.
    const struct {
        DocumentKind kind;
        int lines;
    } cases[] = {{DocumentKind::Popup, 60}, {DocumentKind::Art, 13882}};
    for (const auto& c : cases) {
        std::string text;
        for (int i = 1; i <= c.lines; ++i)
            text += (i == 100 ? std::string() : "line " + std::to_string(i)) + "\n";
        form.Document().SetText(text);
        form.Document().SetKind(c.kind);
        form.Show1->trigger();
        EXPECT_EQ(console.Rows(), c.lines);
        // The highest first row that still fills the view. A larger maximum would let the user
        // scroll into blank space, and a smaller one would keep the last line out of reach.
        const int last = c.lines - console.VisibleRows();
        // The scroll bar gets its new range through the event loop, so the check waits.
        // ScrollCommand below moves within that range, so it must come after the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return console.verticalScrollBar()->maximum() == last; }))
            << console.verticalScrollBar()->maximum() << " for " << last;
        console.ScrollCommand(sbVertical, SB_BOTTOM, 0);
        EXPECT_EQ(console.ViewRow(), last);
        EXPECT_TRUE(console.VisibleText().endsWith(QStringLiteral(" line %1").arg(c.lines)))
            << console.VisibleText().right(40).toStdString();
    }
}

TEST_F(MainWindowTest, InsertedColourCodesLeaveTheTextAfterTheCaretAsItWas) {
    // These are positions in the picker, not the numbers written into the text. Red is position 9
    // but code 4, navy 4 but 2, teal 6 but 10, aqua 14 but 11, black 0 but 1, and white 15 but 0.
    constexpr int black = 0, navy = 4, teal = 6, red = 9, aqua = 14, white = 15;
    // A colour number has at most two digits, so before a digit the last number is padded: 4,2
    // before "5 apples" becomes 4,02 and the 5 stays text. After a lone foreground, a comma and a
    // digit would be read as a background, so two bold marks are put between, which cancel each
    // other. A complete pair needs no such break: in 4,2,5 the second comma is already text.
    const struct {
        const char* name;
        QPushButton* button;
        int fore;
        int back;
        std::string text;
        int caret;
        std::string result;
    } cases[] = {
        {"Paint before a digit", form.Button5, red, navy, "5 apples", 0,
         "\x03"
         "4,025 apples"},
        {"Fpaint before a digit", form.Button7, red, white, "5 apples", 0,
         "\x03"
         "045 apples"},
        {"Fpaint before a comma and a digit", form.Button7, red, white, ",5 apples", 0,
         "\x03"
         "4\x02\x02,5 apples"},
        {"two-digit Fpaint before a comma and a digit", form.Button7, aqua, white, ",5", 0,
         "\x03"
         "11\x02\x02,5"},
        {"two-digit Fpaint before a digit", form.Button7, aqua, white, "5", 0,
         "\x03"
         "115"},
        {"two-digit background before a digit", form.Button5, teal, aqua, "5", 0,
         "\x03"
         "10,115"},
        {"Paint before a comma and a digit", form.Button5, red, navy, ",5", 0,
         "\x03"
         "4,2,5"},
        {"Fpaint before a comma and a letter", form.Button7, red, white, ",x", 0,
         "\x03"
         "4,x"},
        {"Fpaint before a letter", form.Button7, red, white, "x5", 0,
         "\x03"
         "4x5"},
        {"Fpaint at the end of a line", form.Button7, red, white, "5\r\n6", 1,
         "5\x03"
         "4\r\n6"},
        {"Paint inside a later line", form.Button5, black, white, "x\r\na7", 4,
         "x\r\na\x03"
         "1,007"},
    };
    for (const auto& c : cases) {
        form.ColorGrid1->SetForegroundIndex(c.fore);
        form.ColorGrid1->SetBackgroundIndex(c.back);
        form.Document().SetText(c.text);
        // The caret is an offset into the whole text, with CR LF counting as two. In the last case
        // offset 4 of "x", CR, LF, "a7" lies between the a and the 7.
        form.Document().SetCaret(c.caret);
        c.button->click();
        EXPECT_EQ(form.Document().GetText(), c.result) << c.name;

        // The preview shows each line's text as it was typed, the codes taking none of it.
        form.Button4->click();
        const std::vector<std::string> lines = SplitLines(c.text);
        // Every line starts a row of its own here because the texts are short enough not to wrap,
        // so line and row numbers agree. This also shows that a code put into one line does not
        // disturb the others.
        for (std::size_t row = 0; row < lines.size(); ++row)
            EXPECT_EQ(PreviewRow(form, static_cast<int>(row)), "<XXXXXX> " + lines[row]) << c.name;
    }
}

TEST(MainWindowRouting, EveryButtonAndMenuItemReachesItsCommand) {
    // A fresh program for each row, with one colour code before the text and the caret at the end.
    struct Fresh {
        // Members are built in the order they are declared and destroyed in reverse. The program
        // takes messages, prompt and a path in dir, so these must stand before it, and form must
        // come after the program that it refers to.
        FirstStart firstStart;
        QTemporaryDir dir;
        RecordingMessages messages;
        ScriptedPrompt prompt;
        Program program{messages, prompt,
                        dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
        TForm1& form = program.Form1();
        int exitCode = 0;
        // Set by the effect of the rows that should end the program, so one check after the table
        // can require -1 of all the others.
        bool endExpected = false;
    };
    // Returns a check that holds its own copy of the expected code. It compares the whole
    // document, so a code inserted in the wrong place or text that was lost is found as well.
    const auto inserted = [](const std::string& code) {
        return [code](Fresh& f) {
            EXPECT_EQ(f.form.Document().GetText(), "\x03"
                                                   "4,1ab" +
                                                       code);
        };
    };
    // The button and the menu item open the same box with different credits, index 0 and index 1.
    // That is why the two rows for About do not expect the same label.
    const auto about = [](int shown) {
        return [shown](Fresh& f) {
            EXPECT_TRUE(f.program.AboutBox().isVisible());
            EXPECT_EQ(f.program.AboutBox().Label4->text(), TAboutBox::CreditNames[shown]);
            EXPECT_FALSE(f.form.isEnabled());
        };
    };
    const auto preview = [](ColorValue back) {
        return [back](Fresh& f) {
            EXPECT_EQ(PreviewRow(f.form, 0), "<XXXXXX> ab");
            const TColorConsole& console = *f.form.ColorConsole1;
            EXPECT_EQ(console.Attrs().GetAttr(console.AttrCellAt(9, 0))->BkColor(), back);
        };
    };
    const auto exits = [](Fresh& f) {
        f.endExpected = true;
        EXPECT_EQ(f.exitCode, 0);
    };
    // No answer is scripted in these rows, so the prompt acts as if the user cancelled it. The
    // filters it was last given tell which dialog was asked for.
    const auto asksOpen = [](Fresh& f) { EXPECT_EQ(f.prompt.lastFilters, OpenFilters()); };
    const auto asksSave = [](Fresh& f) { EXPECT_EQ(f.prompt.lastFilters.size(), 7); };
    const struct {
        const char* name;
        std::function<void(TForm1&)> use;
        std::function<void(Fresh&)> effect;
    } rows[] = {
        {"button Open", [](TForm1& w) { w.Button2->click(); }, asksOpen},
        {"button Save", [](TForm1& w) { w.Button3->click(); }, asksSave},
        {"button Show", [](TForm1& w) { w.Button4->click(); }, preview(Black)},
        {"button Drag show", [](TForm1& w) { w.Button11->click(); }, preview(White)},
        {"button About", [](TForm1& w) { w.Button6->click(); }, about(0)},
        {"button Exit", [](TForm1& w) { w.Button1->click(); }, exits},
        {"button Chr", [](TForm1& w) { w.Button10->click(); },
         [](Fresh& f) {
             EXPECT_TRUE(f.program.Form4().isVisible());
             EXPECT_TRUE(f.program.Form4().isEnabled());
             EXPECT_TRUE(f.form.isEnabled());
         }},
        {"button Underln", [](TForm1& w) { w.Button9->click(); }, inserted("\x1f")},
        {"button Bold", [](TForm1& w) { w.Button8->click(); }, inserted("\x02")},
        {"button Fpaint", [](TForm1& w) { w.Button7->click(); },
         inserted("\x03"
                  "1")},
        {"button Paint", [](TForm1& w) { w.Button5->click(); },
         inserted("\x03"
                  "1,0")},
        {"File, New", [](TForm1& w) { w.New1->trigger(); },
         [](Fresh& f) { EXPECT_EQ(f.form.Document().GetText(), ""); }},
        {"File, Open", [](TForm1& w) { w.Open1->trigger(); }, asksOpen},
        {"File, Save", [](TForm1& w) { w.Save1->trigger(); }, asksSave},
        {"File, Setup", [](TForm1& w) { w.Setup1->trigger(); },
         [](Fresh& f) {
             EXPECT_TRUE(f.program.Setup().isVisible());
             EXPECT_EQ(f.program.Setup().Edit1->text(), "XXXXXX");
             EXPECT_FALSE(f.form.isEnabled());
         }},
        {"File, Exit", [](TForm1& w) { w.Exit1->trigger(); }, exits},
        {"Tools, Show", [](TForm1& w) { w.Show1->trigger(); }, preview(Black)},
        {"Paint", [](TForm1& w) { w.Paint1->trigger(); },
         inserted("\x03"
                  "1,0")},
        {"Help, About", [](TForm1& w) { w.About1->trigger(); }, about(1)},
        {"close box", [](TForm1& w) { w.close(); }, exits},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh f;
        f.form.show();
        f.form.Document().SetText("\x03"
                                  "4,1ab");
        // The text is six bytes, the control character, "4", ",", "1", "a" and "b", so 6 is its
        // end. Codes are inserted behind the b, where no digit or comma follows that would change
        // their form.
        f.form.Document().SetCaret(6);
        f.exitCode = ExitCodeOf([&] { row.use(f.form); });
        // The effect has to run before the check below, since it is the effect that sets
        // endExpected in the rows that end the program.
        row.effect(f);
        if (!f.endExpected) {
            EXPECT_EQ(f.exitCode, -1) << "only Exit and the close box end the program";
        }
    }
}

TEST_F(MainWindowTest, EveryWayOfLeavingADialogGivesTheMainWindowBack) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString notes = dir.filePath(QStringLiteral("notes.log"));
    const struct {
        const char* name;
        std::function<void()> open;
        QWidget* window;
        // Where the keyboard focus would be when the user presses Escape.
        QWidget* focus;
    } dialogs[] = {
        {"setup", [&] { form.Setup1->trigger(); }, &program.Setup(), program.Setup().Edit1},
        {"about box", [&] { form.Button6->click(); }, &program.AboutBox(),
         program.AboutBox().OKButton},
        {"chooser after Save",
         [&] {
             // The .log extension does not tell the format, so the name leads to the file-type
             // chooser instead of a save. The answer is given inside the lambda because each
             // dialog is opened twice, once for each way of leaving it.
             prompt.answers = {{notes, 5}};
             form.Button3->click();
         },
         &program.filtype(), program.filtype().ficol},
        {"chooser after Open",
         [&] {
             prompt.answers = {{notes, 1}};
             form.Button2->click();
         },
         &program.filtype(), program.filtype().fitxt},
    };
    // Escape goes to the control that would hold the focus and not to the window, so a control
    // that swallowed the key would be found. The close box acts on the window itself.
    const struct {
        const char* name;
        std::function<void(QWidget& window, QWidget& focus)> leave;
    } ways[] = {
        {"Escape", [](QWidget&, QWidget& focus) { QTest::keyClick(&focus, Qt::Key_Escape); }},
        {"close box", [](QWidget& window, QWidget&) { window.close(); }},
    };
    for (const auto& dialog : dialogs) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(dialog.name) + ", " + way.name);
            dialog.open();
            // These two are ASSERTs because the rest has no meaning if the dialog did not open,
            // and leaving a dialog that never disabled the window would seem to succeed.
            ASSERT_TRUE(dialog.window->isVisible());
            ASSERT_FALSE(form.isEnabled());
            // The main window's close box is as inert as its other commands meanwhile.
            EXPECT_EQ(ExitCodeOf([&] { form.close(); }), -1);
            EXPECT_TRUE(form.isVisible());

            way.leave(*dialog.window, *dialog.focus);
            EXPECT_TRUE(form.isEnabled());
            EXPECT_FALSE(dialog.window->isVisible());
        }
    }
    EXPECT_FALSE(QFile::exists(notes)) << "leaving the chooser is Cancel";
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(MainWindowTest, SetupKeepsWhatWasTypedWhenRestoredFromMinimised) {
    form.show();
    form.Setup1->trigger();
    TSetup& setup = program.Setup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    EXPECT_EQ(setup.Edit1->text(), "XXXXXX");
    // The text is typed but not yet confirmed. Minimising and restoring shows the window again,
    // and filling the fields from the settings at that point would overwrite it with XXXXXX.
    setup.Edit1->setText(QStringLiteral("Typed"));
    setup.showMinimized();
    setup.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    EXPECT_EQ(setup.Edit1->text(), "Typed");
    setup.Button1->click();
    // Confirming puts the typed name into the brackets and adds the space. The field itself keeps
    // showing the bare name, as the second opening checks.
    EXPECT_EQ(program.State().identity.Nick, "<Typed> ");

    // Opening it again shows the values in use.
    program.State().identity.Channel = "#other";
    form.Setup1->trigger();
    EXPECT_EQ(setup.Edit1->text(), "Typed");
    EXPECT_EQ(setup.chanedit->text(), "#other");
}

TEST(WindowTitleTest, NameAndUnsavedMark) {
    // The folder is cut from the name, and a changed document without a name is called Untitled.
    // The number of unsaved lines goes in brackets after the name, in the singular for 1, and at 0
    // the brackets are left out altogether.
    const struct {
        const char* file;
        bool modified;
        int notWritten;
        const char* title;
    } cases[] = {
        {"", false, 0, "Tintrow v.1.02"},
        {"", true, 0, "*Untitled - Tintrow v.1.02"},
        {"/home/a/art.mcl", false, 0, "art.mcl - Tintrow v.1.02"},
        {"/home/a/art.mcl", true, 0, "*art.mcl - Tintrow v.1.02"},
        {"/home/a/art.mcp", true, 1, "*art.mcp (1 line not saved) - Tintrow v.1.02"},
        {"/home/a/art.mcp", true, 12, "*art.mcp (12 lines not saved) - Tintrow v.1.02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowTitle(QString::fromLatin1(c.file), c.modified, c.notWritten), c.title)
            << c.file;
}

TEST_F(MainWindowTest, TitleFollowsTheDocument) {
    const QString name = dir.filePath(QStringLiteral("art.col"));
    form.Document().SetText("x");
    EXPECT_EQ(form.windowTitle(), "*Untitled - Tintrow v.1.02");
    prompt.answers = {{name, 1}};
    form.Save1->trigger();
    EXPECT_EQ(form.windowTitle(), "art.col - Tintrow v.1.02");
    // The caret still stands before the x, so the y goes in front of it. That is why the file
    // holds "yx" when it is read back at the end.
    QTest::keyClicks(form.Memo1, "y");
    EXPECT_EQ(form.windowTitle(), "*art.col - Tintrow v.1.02");
    form.Save1->trigger();
    EXPECT_EQ(form.windowTitle(), "art.col - Tintrow v.1.02");
    // Undo and redo pass the saved text, as in every editor.
    QTest::keyClicks(form.Memo1, "z");
    EXPECT_EQ(form.windowTitle(), "*art.col - Tintrow v.1.02");
    // The saved text is "yx". The first undo takes back the z and reaches it, the second takes
    // back the y and passes it, and redo returns to it. The star depends on whether the text is
    // the saved one, not on whether anything was edited since.
    form.Undo1->trigger();
    EXPECT_EQ(form.windowTitle(), "art.col - Tintrow v.1.02");
    form.Undo1->trigger();
    EXPECT_EQ(form.windowTitle(), "*art.col - Tintrow v.1.02");
    form.Redo1->trigger();
    EXPECT_EQ(form.windowTitle(), "art.col - Tintrow v.1.02");
    form.New1->trigger();
    EXPECT_EQ(form.windowTitle(), "Tintrow v.1.02");
    prompt.answers = {{name, 1}};
    form.Open1->trigger();
    EXPECT_EQ(form.windowTitle(), "art.col - Tintrow v.1.02");
    EXPECT_EQ(form.Document().GetText(), "yx");
}

// A converted file holds the popup only: once the user lets a save leave lines out, the
// document stays unsaved and says why, until a save takes every line.
TEST_F(MainWindowTest, ASaveThatLeavesLinesOutKeepsTheDocumentUnsaved) {
    QStringList asked;
    // Keeps each question as it was put and answers Cancel, so one test can check the wording and
    // also that New, Open and Exit stop there.
    form.Files1->AskUnsaved = [&](const QString& question) {
        asked << question;
        return UserMessages::SaveAnswer::Cancel;
    };
    // Three lines are typed, the second of them empty. A popup ends before its first empty line,
    // so saving as .mcp writes one line and leaves out two: the empty one and the text after it.
    QTest::keyClicks(form.Memo1, "first line");
    QTest::keyClick(form.Memo1, Qt::Key_Return);
    QTest::keyClick(form.Memo1, Qt::Key_Return);
    QTest::keyClicks(form.Memo1, "after blank line");
    prompt.answers = {{dir.filePath(QStringLiteral("blank.mcp")), 1}};
    form.SaveAs1->trigger();
    EXPECT_EQ(messages.questions,
              QStringList({"2 lines will not be written: a popup ends at its first empty line, "
                           "line 2.\n\nSave anyway?"}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("blank.mcp"))));
    const QString unsaved = "*blank.mcp (2 lines not saved) - Tintrow v.1.02";
    EXPECT_EQ(form.windowTitle(), unsaved);
    // Undo and redo find no state that the file holds.
    form.Undo1->trigger();
    // The file holds "first line" alone, which is not a state the editor was ever in after the
    // save. Going back and forth through the steps must therefore not find a point that counts as
    // saved.
    form.Redo1->trigger();
    EXPECT_EQ(form.windowTitle(), unsaved);
    const QString why = "blank.mcp holds the document without 2 lines: a popup ends at its first "
                        "empty line, line 2. A .col file keeps every line.";
    for (QAction* command : {form.New1, form.Open1, form.Exit1}) {
        asked.clear();
        EXPECT_EQ(ExitCodeOf([&] { command->trigger(); }), -1)
            << command->objectName().toStdString();
        // The question has to give the reason as well as the name, because the user has just saved
        // and would otherwise not see why he is asked again.
        EXPECT_EQ(asked, QStringList({"Save the changes to blank.mcp?\n\n" + why}));
        EXPECT_EQ(form.Document().GetText(), "first line\r\n\r\nafter blank line");
    }
    // Saved again, and the lines left out again: still unsaved, and New still does not go on.
    form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Save; };
    form.New1->trigger();
    EXPECT_EQ(form.Document().GetText(), "first line\r\n\r\nafter blank line");
    EXPECT_EQ(form.windowTitle(), unsaved);

    // This format takes all three lines, so the same document, with no edit in between, now
    // becomes saved and loses both the star and the count.
    prompt.answers = {{dir.filePath(QStringLiteral("blank.col")), 1}};
    form.SaveAs1->trigger();
    EXPECT_EQ(form.windowTitle(), "blank.col - Tintrow v.1.02");
}

TEST(MainWindowUnsaved, ChangesAreAskedAboutBeforeTheyAreDropped) {
    const QTemporaryDir dir;
    using A = UserMessages::SaveAnswer;
    const QString saved = dir.filePath(QStringLiteral("kept.col"));
    // For New the text tells whether the command went on, and for Exit and the close box the end
    // of the loop tells it. The text stays in the editor when the program ends, even after
    // Discard, so the last two fields are not opposites.
    const struct {
        const char* command;
        std::function<void(TForm1&)> use;
        A answer;
        bool ends;      // the program ends
        bool textStays; // the typed text is still in the editor
    } cases[] = {
        {"New", [](TForm1& w) { w.New1->trigger(); }, A::Cancel, false, true},
        {"New", [](TForm1& w) { w.New1->trigger(); }, A::Discard, false, false},
        {"New", [](TForm1& w) { w.New1->trigger(); }, A::Save, false, false},
        {"Open", [](TForm1& w) { w.Open1->trigger(); }, A::Cancel, false, true},
        {"Exit", [](TForm1& w) { w.Exit1->trigger(); }, A::Cancel, false, true},
        {"Exit", [](TForm1& w) { w.Button1->click(); }, A::Discard, true, true},
        {"Exit", [](TForm1& w) { w.Exit1->trigger(); }, A::Save, true, true},
        {"close box", [](TForm1& w) { w.close(); }, A::Cancel, false, true},
        {"close box", [](TForm1& w) { w.close(); }, A::Save, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answered " + std::to_string(int(c.answer)));
        FreshProgram f;
        QStringList asked;
        f.form.Files1->AskUnsaved = [&](const QString& question) {
            asked << question;
            return c.answer;
        };
        f.form.show();
        QTest::keyClicks(f.form.Memo1, "work");
        // Scripted in every case but needed only where the answer is Save, as the document has no
        // name yet and the save has to ask for one.
        f.prompt.answers = {{saved, 1}};
        EXPECT_EQ(ExitCodeOf([&] { c.use(f.form); }) == 0, c.ends);
        EXPECT_EQ(asked, QStringList({"Save the changes to the popup?"}));
        EXPECT_EQ(f.form.Document().GetText() == "work", c.textStays);
        // Exit ends the event loop and leaves the window as it is, while the close box hides it
        // when the program ends. The command is compared as a std::string, since two char pointers
        // would compare addresses and not text.
        EXPECT_EQ(f.form.isVisible(), !c.ends || c.command != std::string("close box"));
        if (c.answer == A::Save) {
            std::ifstream in(saved.toStdString(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "work");
        }
        // Each case uses the same file name, so the file is removed to keep a later Save from
        // being checked against what an earlier case wrote.
        QFile::remove(saved);
    }
    // Nothing typed, nothing asked.
    FreshProgram f;
    // A question here throws instead of answering, so it cannot pass unnoticed. The return type is
    // written out because a body with only a throw would make the lambda return void, which does
    // not fit the hook.
    f.form.Files1->AskUnsaved = [](const QString&) -> A { throw std::logic_error("asked"); };
    EXPECT_EQ(ExitCodeOf([&] { f.form.Exit1->trigger(); }), 0);
}

TEST_F(MainWindowTest, ASaveThatDoesNotHappenKeepsTheQuestionOpen) {
    form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Save; };
    QTest::keyClicks(form.Memo1, "work");
    prompt.answers = {}; // the Save dialog is cancelled
    // Answering Save is not enough for the command to go on; the file must really have been
    // written. With no name chosen the loop is still running, hence -1, and New after it leaves
    // the text alone too.
    EXPECT_EQ(ExitCodeOf([&] { form.Exit1->trigger(); }), -1);
    form.New1->trigger();
    EXPECT_EQ(form.Document().GetText(), "work");
    // A name without a known extension goes to the chooser first: nothing is saved yet.
    prompt.answers = {{dir.filePath(QStringLiteral("art.txt")), 1}};
    form.New1->trigger();
    EXPECT_EQ(form.Document().GetText(), "work");
    EXPECT_TRUE(program.filtype().isVisible());
}

TEST_F(MainWindowTest, AFileFromOutsideOpensAsOpenWouldOrLeavesAnEmptyDocument) {
    const QString art = dir.filePath(QStringLiteral("art.col"));
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the program opens it on the next line.
    std::ofstream(art.toStdString(), std::ios::binary) << "colour art";
    form.OpenFromOutside(art);
    EXPECT_EQ(form.Document().GetText(), "colour art");
    EXPECT_EQ(form.windowTitle(), "art.col - Tintrow v.1.02");

    // Open's own message for the same name, then the same through the command line.
    for (const QString& bad :
         {dir.filePath(QStringLiteral("missing.col")), dir.path() + "/x.col"}) {
        // This makes a folder with a file's name, so the path exists and has a known extension but
        // cannot be read as a file. The other name simply does not exist.
        if (bad.endsWith(QLatin1String("x.col")))
            QDir(dir.path()).mkdir(QStringLiteral("x.col"));
        prompt.answers = {{bad, 1}};
        // New empties the document first, so the failed opening has to leave it empty and without
        // a name.
        form.New1->trigger();
        form.Open1->trigger();
        // The errors that Open gave are kept as the expected value and the recorder is cleared, so
        // the second way is measured against the first and not against wording repeated in the
        // test.
        const QStringList viaOpen = messages.errors;
        messages.errors.clear();
        form.OpenFromOutside(bad);
        ASSERT_EQ(viaOpen.size(), 1) << bad.toStdString();
        EXPECT_EQ(messages.errors, viaOpen);
        messages.errors.clear();
        EXPECT_EQ(form.Document().GetText(), "");
        EXPECT_EQ(form.windowTitle(), "Tintrow v.1.02");
    }
    // A name Open cannot place goes to the chooser, as after Open.
    form.OpenFromOutside(dir.filePath(QStringLiteral("notes.log")));
    EXPECT_TRUE(program.filtype().isVisible());
}

TEST(RecentFilesTest, NewestFirstTenAtMostMissingPrunedBadValuesIgnored) {
    QTemporaryDir dir;
    RecentFiles recent;
    // Names are added without the files existing, since only pruning looks at the disk. After f0
    // to f11 the oldest have dropped out, and adding f5 again moves it to the front instead of
    // listing it twice.
    for (int i = 0; i < 12; ++i)
        recent.Add(dir.filePath(QStringLiteral("f%1").arg(i)));
    recent.Add(dir.filePath(QStringLiteral("f5")));
    ASSERT_EQ(recent.Names().size(), RecentFiles::Kept);
    EXPECT_EQ(recent.Names().front(), dir.filePath(QStringLiteral("f5")));
    EXPECT_EQ(recent.Names().count(dir.filePath(QStringLiteral("f5"))), 1);
    EXPECT_FALSE(recent.Names().contains(dir.filePath(QStringLiteral("f0"))));

    // Only f11 is created, so pruning drops the other Kept - 1 names. It returns the names it
    // removed, which lets the caller tell the user about them.
    std::ofstream(dir.filePath(QStringLiteral("f11")).toStdString()) << "x";
    EXPECT_EQ(recent.PruneMissing().size(), RecentFiles::Kept - 1);
    EXPECT_EQ(recent.Names(), QStringList({dir.filePath(QStringLiteral("f11"))}));

    QSettings settings(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    recent.Store(settings);
    RecentFiles back;
    back.Load(settings);
    EXPECT_EQ(back.Names(), recent.Names());
    // Values of the wrong type must give an empty list. At the first of them the list still holds
    // f11 from the load before, so this also shows that Load replaces the names and does not add
    // to them.
    for (const QVariant& bad :
         {QVariant(42), QVariant(QByteArray("\xff")), QVariant(QRect(1, 2, 3, 4))}) {
        settings.setValue(QStringLiteral("recentFiles"), bad);
        back.Load(settings);
        EXPECT_TRUE(back.Names().isEmpty());
    }
}

TEST_F(MainWindowTest, RecentFilesMenuOpensAndPrunesWithAMessage) {
    const QString kept = dir.filePath(QStringLiteral("kept.col"));
    const QString gone = dir.filePath(QStringLiteral("gone.col"));
    // The missing file is opened first, so it stands second in the menu, the newest being on top.
    // That order is what the indexes 0 and 1 below depend on.
    for (const QString& name : {gone, kept}) {
        std::ofstream(name.toStdString(), std::ios::binary) << "text";
        form.OpenFromOutside(name);
    }
    ASSERT_EQ(form.Recent1->actions().size(), 2);
    QFile::remove(gone);
    form.Recent1->actions().at(1)->trigger();
    EXPECT_EQ(messages.notices,
              QStringList({"gone.col no longer exists and has left the recent files."}));
    EXPECT_EQ(form.Files1->Recent().Names(), QStringList({kept}));
    // The list is asked for again after the pruning, since the menu now has one item and an action
    // kept from before may no longer belong to it.
    ASSERT_EQ(form.Recent1->actions().size(), 1);
    form.New1->trigger();
    form.Recent1->actions().at(0)->trigger();
    EXPECT_EQ(form.windowTitle(), "kept.col - Tintrow v.1.02");

    // Saved at the question, the changes are kept and the recent file still opens, after the
    // chooser when the name asks for a format; a cancelled chooser opens nothing, then or later.
    const auto openKept = [&] {
        for (QAction* action : form.Recent1->actions())
            if (action->text().startsWith(QLatin1String("kept.col")))
                action->trigger();
    };
    const auto contents = [](const QString& name) {
        std::ifstream in(name.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Save; };
    Tfiltype& chooser = program.filtype();
    // Three ways a save can go: at once by a known extension, after the chooser, and given up in
    // the chooser. The open that waits behind the save may go ahead in the first two only.
    for (const char* answer : {"work.col", "work.log", "cancelled.log"}) {
        SCOPED_TRACE(answer);
        const QString saved = dir.filePath(QString::fromLatin1(answer));
        // The document is saved at this point, so New asks nothing and each case starts from an
        // empty one.
        form.New1->trigger();
        QTest::keyClicks(form.Memo1, "work");
        prompt.answers = {{saved, 1}};
        openKept();
        if (chooser.isVisible()) {
            EXPECT_EQ(form.Document().GetText(), "work") << "the open waits for the save";
            chooser.ficol->setChecked(true);
            (saved.contains(QLatin1String("cancelled")) ? chooser.ficancel : chooser.fiOK)->click();
        }
        if (saved.contains(QLatin1String("cancelled"))) {
            // A later save that succeeds must not set off the open that was given up. The short
            // wait that follows gives such a late open the time to happen before the text is
            // checked.
            prompt.answers = {{dir.filePath(QStringLiteral("later.col")), 1}};
            form.SaveAs1->trigger();
            QTest::qWait(50);
            EXPECT_EQ(form.Document().GetText(), "work");
            continue;
        }
        EXPECT_EQ(contents(saved), "work");
        // The open follows the save through the event loop, so it is waited for. The file's own
        // content, "text", shows that kept.col replaced the "work" that was saved just before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Document().GetText() == "text"; }, 2000));
        EXPECT_EQ(form.windowTitle(), "kept.col - Tintrow v.1.02");
    }
}

TEST(ClientLayoutTest, GrowingGoesToThePanesAndControlsKeepToTheirEdges) {
    // The third size is 556 wider and 480 higher than the first. The panes take all of it, 537 +
    // 556 = 1093 and 369 + 480 = 849, while the picker only moves down to 848 and the swatch moves
    // both ways, to 1116 and 848. A size below the smallest gives the same layout as the smallest.
    const struct {
        QSize client;
        ClientLayout expected;
    } cases[] = {
        {{644, 397}, {{8, 0, 537, 369}, {8, 368, 528, 25}, {560, 368, 49, 25}, 0}},
        {{300, 200}, {{8, 0, 537, 369}, {8, 368, 528, 25}, {560, 368, 49, 25}, 0}},
        {{1200, 877}, {{8, 0, 1093, 849}, {8, 848, 528, 25}, {1116, 848, 49, 25}, 556}},
    };
    for (const auto& c : cases) {
        const ClientLayout got = ClientLayout::For(c.client);
        EXPECT_EQ(got.panes, c.expected.panes) << c.client.width();
        EXPECT_EQ(got.picker, c.expected.picker) << c.client.width();
        EXPECT_EQ(got.swatch, c.expected.swatch) << c.client.width();
        EXPECT_EQ(got.buttonShift, c.expected.buttonShift) << c.client.width();
    }
}

TEST(WindowStateTest, SizePlaceAndSplitterComeBackAndBadValuesAreIgnored) {
    QSize grown;
    QList<int> panes;
    {
        // The first program lives in this block only, so it has stored its state and is gone
        // before the next ones start and read it.
        FreshProgram first;
        first.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first.form));
        EXPECT_EQ(first.form.centralWidget()->size(), ClientLayout::Minimum);
        first.form.resize(1000, 700);
        // The resize reaches the layout through events. Handling them first keeps the layout from
        // dividing the panes again after the splitter has been set.
        QCoreApplication::processEvents();
        first.form.Splitter1->setSizes({100, 500});
        // The sizes are read back and not taken to be 100 and 500, because QSplitter scales what
        // it is given to the height it has.
        panes = first.form.Splitter1->sizes();
        grown = first.form.size();
        const QWidget* client = first.form.centralWidget();
        EXPECT_GT(client->width(), 644);
        // Both distances come from the smallest size: the buttons stay 92 pixels from the right
        // edge and the picker 29 from the bottom, however large the window is.
        EXPECT_EQ(first.form.Button2->x(), client->width() - (644 - 552)) << "keeps to the right";
        EXPECT_EQ(first.form.ColorGrid1->y(), client->height() - (397 - 368)) << "and the bottom";
        EXPECT_EQ(ExitCodeOf([&] { first.form.Exit1->trigger(); }), 0);
    }
    // The first case stores nothing and so finds what the program above left. It must stay first,
    // as the others write over those values and expect the start sizes.
    const struct {
        const char* stored;
        QVariant geometry;
        QVariant splitter;
        bool restored;
    } cases[] = {
        {"as left", {}, {}, true},
        {"damaged", QByteArray("\x01\xd9\xd0\xcb garbage"), QByteArray("junk"), false},
        {"another type", QVariant(42), QVariant(QStringLiteral("text")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.geometry.isValid()) {
            // The settings object ends with this block, and its destructor writes the values out,
            // before the program that is to read them is built.
            QSettings prefs(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"));
            prefs.setValue(QStringLiteral("window/geometry"), c.geometry);
            prefs.setValue(QStringLiteral("window/splitter"), c.splitter);
        }
        QTemporaryDir dir;
        RecordingMessages messages;
        ScriptedPrompt prompt;
        Program program{messages, prompt,
                        dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
        TForm1& form = program.Form1();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (c.restored) {
            EXPECT_EQ(form.size(), grown);
            EXPECT_EQ(form.Splitter1->sizes(), panes);
        } else {
            EXPECT_EQ(form.centralWidget()->size(), ClientLayout::Minimum);
            // With nothing usable stored, the panes get their usual heights, which together with
            // the one-pixel handle fill the 369 pixels.
            EXPECT_EQ(form.Splitter1->sizes(), QList<int>({183, 185}));
        }
    }
}

TEST_F(MainWindowTest, FormattingASelectionWrapsItAsOneUndoStep) {
    form.ColorGrid1->SetForegroundIndex(9); // red
    form.ColorGrid1->SetBackgroundIndex(4); // navy
    // Codes do not carry over a line end, so an underline over two lines is closed and opened
    // again on each. After a painted part the colours in force before it are put back with two
    // digits each: behind the b, 09,03 stands before the "1", which would join a shorter number as
    // its second digit.
    const struct {
        const char* name;
        QPushButton* button;
        std::string text;
        TextPosition from, to;
        std::string wrapped;
    } cases[] = {
        {"bold",
         form.Button8,
         "a bc d",
         {0, 2},
         {0, 4},
         "a \x02"
         "bc\x02 d"},
        {"underline over two lines",
         form.Button9,
         "ab\r\ncd",
         {0, 1},
         {1, 1},
         "a\x1f"
         "b\x1f\r\n\x1f"
         "c\x1f"
         "d"},
        {"paint restores the line-start colours",
         form.Button5,
         "x 5y",
         {0, 2},
         {0, 3},
         "x \x03"
         "4,025\x03"
         "01,00y"},
        {"paint restores the colours in force",
         form.Button5,
         "\x03"
         "9,3ab1",
         {0, 5},
         {0, 6},
         "\x03"
         "9,3a\x03"
         "4,2b\x03"
         "09,031"},
        {"fpaint after a lone code",
         form.Button7,
         "\x03q!",
         {0, 2},
         {0, 3},
         "\x03q\x03"
         "4!\x03"
         "08,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.Document().SetText(c.text);
        form.Memo1->Select(c.from, c.to);
        // The length is taken before the click, while the positions still fit the text, and counts
        // a line end as two bytes.
        const long long selected =
            form.Memo1->Text().OffsetOf(c.to) - form.Memo1->Text().OffsetOf(c.from);
        c.button->click();
        EXPECT_EQ(form.Document().GetText(), c.wrapped);
        EXPECT_TRUE(form.Memo1->HasSelection());
        EXPECT_EQ(form.Memo1->SelectionStart(), c.from);
        // The wrapped text, codes included, is what stays selected.
        const EditorText& text = form.Memo1->Text();
        // The selection must have grown by exactly the codes that were added. For the underline it
        // was 4 bytes, b, CR, LF and c; the text grows from 6 to 10 bytes, so 4 + 4 = 8 stay
        // selected and pressing another format wraps the codes too.
        EXPECT_EQ(text.OffsetOf(form.Memo1->SelectionEnd()) - text.OffsetOf(c.from),
                  selected + static_cast<long long>(c.wrapped.size() - c.text.size()));
        // A selection over several lines gets codes in several places, yet a single undo must take
        // all of them back.
        form.Memo1->undo();
        EXPECT_EQ(form.Document().GetText(), c.text) << "one undo step";
    }
}

TEST_F(MainWindowTest, LineStatusGivesThePlaceAndWarnsOfLinesIrcCuts) {
    // ":XXXXXX!" + 10 + "@" + 63 + " PRIVMSG " + "#tintrow" + " :" + CR LF.
    EXPECT_EQ(IrcOverhead("XXXXXX", "#tintrow"), 1 + 6 + 1 + 10 + 1 + 63 + 9 + 8 + 2 + 2);
    const int room = IrcLineRoom("XXXXXX", "#tintrow");
    // The cases stand on both sides of the limit: a line of exactly room bytes still fits, and one
    // byte more is cut. The room depends on nick and channel, so it is taken from the function and
    // not written as a number.
    const struct {
        int length;
        bool cut;
    } cases[] = {{0, false}, {room, false}, {room + 1, true}, {600, true}};
    for (const auto& c : cases) {
        form.Document().SetText("first\r\n" + std::string(static_cast<std::size_t>(c.length), 'x'));
        // The caret is asked for at column 3, but an empty line has no such column and it ends up
        // at 0. The status counts from 1, so it shows 1 for the empty line and 4 for the others.
        form.Memo1->Select({1, 3}, {1, 3});
        EXPECT_EQ(form.LineStatus->text(), QStringLiteral("Ln 2, Col %1   %2/%3 bytes")
                                               .arg(std::min(c.length, 3) + 1)
                                               .arg(c.length)
                                               .arg(room));
        // For lines that fit, the difference is zero or negative and no such text may be in the
        // tip. For one byte over, it has to say 1.
        EXPECT_EQ(form.LineStatus->toolTip().contains(
                      QStringLiteral("%1 bytes too long").arg(c.length - room)),
                  c.cut)
            << c.length;
        EXPECT_EQ(!form.LineStatus->styleSheet().isEmpty(), c.cut) << c.length;
        EXPECT_EQ(form.Memo1->LineMarked(1), c.cut) << "the margin mark";
        EXPECT_FALSE(form.Memo1->LineMarked(0));
    }
}

// Off at the first start, on F6, remembered; while on, a burst of keys costs one render of the
// line that changed, and the view stays where the user scrolled it.
TEST_F(MainWindowTest, LivePreviewFollowsTypingAndKeepsTheView) {
    EXPECT_FALSE(form.LivePreview1->isChecked());
    EXPECT_TRUE(form.LivePreview1->isCheckable());
    EXPECT_EQ(form.LivePreview1->shortcut(), QKeySequence("F6"));
    EXPECT_TRUE(form.View1->actions().contains(form.LivePreview1));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    form.Document().SetText(text);
    form.Button4->click();
    QCoreApplication::processEvents();
    TColorConsole& console = *form.ColorConsole1;
    // The view is moved off the top before anything is typed, so that a render that scrolls to the
    // changed line, or back to the start, would be noticed.
    console.ScrollTo(0, 3);
    std::string written;
    // Stands between the program and the console to record what is written, and then hands the
    // bytes on. Without that last call the preview would stay as it was and the row checked below
    // would never change.
    console.ProcessControlCodes = [&](TConsole& c, const char* bytes, std::uint32_t n) {
        written.append(bytes, n);
        c.WriteText(bytes, n);
    };

    form.LivePreview1->trigger();
    EXPECT_EQ(QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"))
                  .value(QStringLiteral("preview/live"))
                  .toBool(),
              true);
    // Whatever switching on wrote is dropped, so that only the typing is counted from here.
    written.clear();
    form.Document().SetCaret(0);
    QTest::keyClicks(form.Memo1, "abc");
    EXPECT_EQ(written, "") << "nothing before the burst is over";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !written.empty(); }, 2000));
    // The wait before ends at the first write. This further time would let a second render come
    // in, and the comparison below would then hold the line more than once.
    QTest::qWait(100);
    // One line, once, with all three letters in it: the keys were gathered into a single render,
    // and the 39 lines that did not change were not written again.
    EXPECT_EQ(written, "<XXXXXX> abcline 0\r\n");
    EXPECT_EQ(PreviewRow(form, 0), "<XXXXXX> abcline 0");
    EXPECT_EQ(console.ViewRow(), 3);

    // The action is a switch, so triggering it again turns live preview off, and the same wait
    // that was long enough before must now bring nothing.
    form.LivePreview1->trigger();
    written.clear();
    QTest::keyClicks(form.Memo1, "d");
    QTest::qWait(100);
    EXPECT_EQ(written, "");
}

// After another document, other rules, another encoding or another size the live preview renders
// the whole popup again at once and shows it from the top, wherever the view stood before.
TEST_F(MainWindowTest, LivePreviewStartsAtTheTopWhenWhatItShowsChanges) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto write = [&](const QString& name, const std::string& first, int lines) {
        std::ofstream out(dir.filePath(name).toStdString(), std::ios::binary);
        out << first;
        for (int i = 1; i < lines; ++i)
            out << "\r\nline " << i;
    };
    write(QStringLiteral("long.col"), "first of 96", 96);
    write(QStringLiteral("art.col"), std::string(150, 'x'), 69);
    TColorConsole& console = *form.ColorConsole1;
    const auto shownFromTop = [&](const std::string& row0) {
        // Both conditions are waited for together. The first row alone would not do, because most
        // of the changes below leave its text the same and only the view tells that it was shown
        // again from the top.
        return QTest::qWaitFor(
            [&] { return console.ViewRow() == 0 && PreviewRow(form, 0) == row0; }, 2000);
    };
    // The preview is 80 columns wide at the start: 9 for the nick leave 71 for the first part of
    // the long line.
    const std::string wrapped = "<XXXXXX> " + std::string(71, 'x');

    form.LivePreview1->trigger();
    prompt.answers = {{dir.filePath(QStringLiteral("long.col")), 1}};
    form.Open1->trigger();
    form.Button4->click();
    // The next popup takes 70 rows, its 69 lines and one more for the wrapped first line. A view
    // row above 69 would lie past its end, so the view cannot simply be left where it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.ViewRow() > 69; }, 2000))
        << "Show follows the popup to its end";
    prompt.answers = {{dir.filePath(QStringLiteral("art.col")), 1}};
    form.Open1->trigger();
    EXPECT_TRUE(shownFromTop(wrapped)) << "after Open";
    EXPECT_EQ(PreviewRow(form, 3), "<XXXXXX> line 2");

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"rules", [&] { form.Modern1->trigger(); }},
        {"encoding", [&] { form.Document().SetEncoding(TextEncoding::Utf8); }},
    };
    for (const auto& c : changes) {
        // The popup stays the same in these cases, so the view is moved away from the top each
        // time to make the return to it visible.
        console.ScrollTo(0, 40);
        c.make();
        EXPECT_TRUE(shownFromTop(wrapped)) << c.change;
    }
    // A wider pane takes more of the long line at once, before anything is typed.
    console.ScrollTo(0, 40);
    const int cols = console.Cols();
    form.resize(form.width() + 300, form.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.Cols() > cols; }, 2000));
    // The width is read after the pane has grown, and the first row must then hold as many
    // characters as fit behind the 9 of the nick.
    EXPECT_TRUE(shownFromTop("<XXXXXX> " + std::string(std::size_t(console.Cols()) - 9, 'x')))
        << "after a resize";

    console.ScrollTo(0, 40);
    form.New1->trigger();
    QTest::keyClicks(form.Memo1, "new");
    EXPECT_TRUE(shownFromTop("<XXXXXX> new")) << "after New";
}

// The next start finds live preview as it was left; a value it cannot read leaves it off.
TEST(LivePreviewSetting, ComesBackAtTheNextStart) {
    // The text is a case of its own because QVariant turns a string that is neither empty, "0" nor
    // "false" into true. Reading the value with toBool() alone would switch live preview on for
    // it.
    const struct {
        QVariant stored;
        bool on;
    } cases[] = {{true, true}, {false, false}, {QStringLiteral("garbage"), false}, {{}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        QSettings prefs(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"));
        // Cleared in each round, so that the case without a value really finds none and not the
        // one from the round before.
        prefs.clear();
        if (c.stored.isValid())
            prefs.setValue(QStringLiteral("preview/live"), c.stored);
        prefs.sync();
        QTemporaryDir dir;
        RecordingMessages messages;
        ScriptedPrompt prompt;
        Program program{messages, prompt,
                        dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
        EXPECT_EQ(program.Form1().LivePreview1->isChecked(), c.on);
    }
    // These are the preferences that a program reads at its start, so they are emptied for the
    // tests that run afterwards.
    QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow")).clear();
}

// Dropped on the window or on the editor, a file opens by Open's rules, after the question
// about unsaved changes; a drag that carries no local file is refused.
TEST(MainWindowDrop, ADroppedFileOpensAsOpenWould) {
    using A = UserMessages::SaveAnswer;
    // Goes through a drag as Qt delivers it: the target must first accept the enter event, and
    // only then is the drop sent. It returns false for a refused drag, and otherwise whether the
    // drop was accepted. The mime data is only pointed to by both events, so it has to live until
    // the end.
    const auto drop = [](QWidget* target, const QUrl& url) {
        QMimeData data;
        data.setUrls({url});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        // The opening and its question may come after the drop event has returned, so the event
        // loop is given a moment before the caller looks at the document.
        QTest::qWait(20);
        return dropped.isAccepted();
    };
    // Accepting the drop and opening the file are two things: with Cancel the drop is still
    // accepted, but the text and title stay those of the unsaved document.
    const struct {
        bool onEditor;
        A answer;
        bool opens;
    } cases[] = {{false, A::Cancel, false}, {false, A::Discard, true}, {true, A::Discard, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.onEditor ? "editor" : "window") + " answered " +
                     std::to_string(int(c.answer)));
        FreshProgram f;
        const QString art = f.dir.filePath(QStringLiteral("art.col"));
        std::ofstream(art.toStdString(), std::ios::binary) << "colour art";
        QStringList asked;
        f.form.Files1->AskUnsaved = [&](const QString& question) {
            asked << question;
            return c.answer;
        };
        f.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
        QTest::keyClicks(f.form.Memo1, "work");
        // A scroll area gets its drops on the viewport, the widget that lies under the mouse, so
        // the event for the editor is sent there.
        QWidget* target = c.onEditor ? f.form.Memo1->viewport() : static_cast<QWidget*>(&f.form);
        EXPECT_TRUE(drop(target, QUrl::fromLocalFile(art)));
        EXPECT_EQ(asked, QStringList({"Save the changes to the popup?"}));
        EXPECT_EQ(f.form.Document().GetText(), c.opens ? "colour art" : "work");
        EXPECT_EQ(f.form.windowTitle().toStdString(),
                  c.opens ? "art.col - Tintrow v.1.02" : "*Untitled - Tintrow v.1.02");
    }
    FreshProgram f;
    f.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    // The link ends in a known extension, so it is refused for not being a local file and not for
    // its name.
    EXPECT_FALSE(drop(&f.form, QUrl(QStringLiteral("https://example.org/art.col"))));
    // A name Open cannot place goes to the file-type chooser.
    EXPECT_TRUE(drop(&f.form, QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("notes.log")))));
    EXPECT_TRUE(f.program.filtype().isVisible());
    EXPECT_TRUE(f.messages.errors.isEmpty());
}
