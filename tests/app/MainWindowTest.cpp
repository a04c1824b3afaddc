#include "app/MainWindow.h"
#include "app/AboutBox.h"
#include "app/ColorGrid.h"
#include "app/PopupEditor.h"
#include "app/Program.h"
#include "console/ColorConsole.h"
#include "files/FileTypeChooser.h"
#include "platform/TextFile.h"
#include "settings/SetupDialog.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tools/CharacterMap.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct MainWindowTest : ::testing::Test {
    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    Program program{messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
    TForm1& form = program.Form1();
};

} // namespace

TEST_F(MainWindowTest, ControlsHaveTheirCaptionsAndPlaces) {
    EXPECT_EQ(form.windowTitle(), "Tintrow v.1.02");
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
    EXPECT_EQ(form.Memo1->geometry(), QRect(8, 0, 537, 185));
    EXPECT_EQ(form.ColorConsole1->geometry(), QRect(8, 184, 537, 185));
    EXPECT_EQ(form.ColorGrid1->geometry(), QRect(8, 368, 528, 25));
    EXPECT_EQ(form.Memo2->geometry(), QRect(560, 368, 49, 25));
    // The editor never wraps: a line wider than it scrolls sideways.
    form.Document().SetText(std::string(500, 'x'));
    EXPECT_GT(form.Memo1->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.Memo1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.Memo2->toPlainText(), "TeSt*");
    EXPECT_TRUE(form.Memo2->isReadOnly());
}

TEST_F(MainWindowTest, MenuBarHasEveryItemWithoutShortcuts) {
    const QList<QAction*> top = form.menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), "File");
    EXPECT_EQ(top[1]->text(), "Tools");
    EXPECT_EQ(top[2]->text(), "Paint");
    EXPECT_EQ(top[2]->menu(), nullptr);
    EXPECT_EQ(top[3]->text(), "Help");
    QStringList fileItems;
    for (QAction* action : form.File1->actions())
        fileItems << action->text();
    EXPECT_EQ(fileItems, QStringList({"New", "Open", "Save", "Setup", "Exit"}));
    EXPECT_EQ(form.View1->actions().value(0)->text(), "Show");
    EXPECT_EQ(form.Help1->actions().value(0)->text(), "About");
    for (QAction* action : form.findChildren<QAction*>())
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
}

TEST_F(MainWindowTest, StartUpState) {
    EXPECT_TRUE(form.Document().GetText().empty());
    EXPECT_EQ(form.ColorGrid1->ForegroundColor(), Black);
    EXPECT_EQ(form.ColorGrid1->BackgroundColor(), White);
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_FALSE(program.State().MonochromePreview);
    EXPECT_EQ(program.State().identity.Nick, "<XXXXXX> ");
    EXPECT_EQ(program.State().identity.TargetNick, "XXXXXX");
    EXPECT_EQ(program.State().identity.Channel, "#tintrow");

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Memo1->hasFocus(); }, 2000));
}

TEST_F(MainWindowTest, NewEmptiesTheEditorAndTheWorkingLines) {
    form.Document().SetText("one\r\ntwo");
    program.State().arrays.PopupLines[3] = "x";
    program.State().arrays.ExportLines[0] = "kept";
    program.State().arrays.ExportLineCount = 4;
    form.New1->trigger();
    EXPECT_EQ(form.Document().GetText(), "");
    for (const std::string& line : program.State().arrays.PopupLines)
        EXPECT_TRUE(line.empty());
    EXPECT_EQ(program.State().arrays.ExportLines[0], "kept");
    EXPECT_EQ(program.State().arrays.ExportLineCount, 4);
}

TEST_F(MainWindowTest, PickerClicksChooseColoursAndRecolourTheSwatch) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TColorGrid& grid = *form.ColorGrid1;
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(3).center());
    QTest::mouseClick(&grid, Qt::RightButton, {}, grid.CellRect(0).center());
    EXPECT_EQ(grid.ForegroundColor(), Olive);
    EXPECT_EQ(grid.BackgroundColor(), Black);
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Text), QColor(255, 153, 0));
    EXPECT_EQ(form.Memo2->palette().color(QPalette::Base), QColor(0, 0, 0));
}

TEST_F(MainWindowTest, SetupDisablesTheMainWindowAndChrKeepsItEnabled) {
    form.Setup1->trigger();
    EXPECT_TRUE(program.Setup().isVisible());
    EXPECT_FALSE(form.isEnabled());
    form.setEnabled(true);
    form.Button10->click();
    EXPECT_TRUE(program.Form4().isVisible());
    EXPECT_TRUE(program.Form4().isEnabled());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(MainWindowTest, StandardOutputShowsInTheConsole) {
    EXPECT_EQ(form.ColorConsole1->Options(),
              TConsoleOptions({coAutoTracking, coCheckBreak, coLazyWrite, coStdOutput}));
    EXPECT_EQ(form.ColorConsole1->Rows(), 50);
    EXPECT_EQ(form.ColorConsole1->Cols(), 80);
    textfile::Write(textfile::Output(), "hello");
    textfile::Flush(textfile::Output());
    EXPECT_EQ(form.ColorConsole1->RowText(0).substr(0, 6), "hello ");
}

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
    EXPECT_FALSE(program.State().MonochromePreview);
    form.Show1->trigger();
    EXPECT_EQ(back(9), Black);
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(MainWindowTest, FailedPreviewShowsTheErrorAndGivesTheEditorTheFocus) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ColorConsole1->SetOptions(form.ColorConsole1->Options().Without(coStdOutput));
    form.ColorConsole1->setFocus();
    form.Button4->click();
    EXPECT_EQ(messages.errors, QStringList({"I/O error 103"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Memo1->hasFocus(); }, 2000));
}

TEST_F(MainWindowTest, PreviewOfMoreThan101LinesSaysSo) {
    std::string text;
    for (int i = 0; i < 103; ++i)
        text += "line\r\n";
    form.Document().SetText(text);
    form.Button4->click();
    EXPECT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.notices.value(0).contains("101"));
}
