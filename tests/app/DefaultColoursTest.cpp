/*
 * Follows the default text colours from the View menu to the places that use them: the preview,
 * the exported page and the next start of the program. The fixture's document has text before,
 * inside and after a coloured stretch, so the tests can look at a cell that has fallen back to the
 * defaults. Choosing other colours goes through a replaceable callback, which stands for the
 * colour dialog.
 */
#include "app/DefaultColoursMenu.h"
#include "app/MainWindow.h"
#include "console/ColorConsole.h"
#include "export/ExportCommand.h"
#include "tests/support/FreshProgram.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Inherits the fresh program too, so the tests use its form, prompt and folder as their own
// members.
struct DefaultColoursTest : ::testing::Test, FreshProgram {
    DefaultColoursTest() {
        form.Modern1->trigger();
        // Plain a, then b in colours 4 on 2, then a reset and c. The literals are split so that
        // the digit 4 and the letter c are not taken into the hex escapes.
        form.Document().SetText("a\x03"
                                "4,2b\x0f"
                                "c");
    }
    const TAttr& PreviewCell(int col, int row) const {
        return *form.ColorConsole1->Attrs().GetAttr(form.ColorConsole1->AttrCellAt(col, row));
    }
    // The colours of the text after the reset ("<XXXXXX> abc"), and of a blank past the line.
    void ExpectPreviewIn(const DefaultColours& colours) const {
        // The nine characters of "<XXXXXX> " fill columns 0 to 8, so a, b and c stand in 9, 10 and
        // 11. Column 11 is the c behind the reset, and column 60 is well past the end of the text.
        EXPECT_EQ(PreviewCell(11, 0).Color(), colours.fore);
        EXPECT_EQ(PreviewCell(11, 0).BkColor(), colours.back);
        EXPECT_EQ(PreviewCell(60, 0).BkColor(), colours.back);
    }
    DefaultColoursMenu& Menu() { return *form.DefaultColours1; }
};

} // namespace

// Black on white at the first start; a choice shows at once, live or not.
TEST_F(DefaultColoursTest, AChoiceShowsAtOnce) {
    EXPECT_TRUE(Menu().BlackOnWhiteAction->isChecked());
    EXPECT_EQ(Menu().Menu()->menuAction()->associatedObjects().value(0), form.View1);
    form.Show1->trigger();
    ExpectPreviewIn(BlackOnWhite);
    Menu().WhiteOnBlackAction->trigger();
    EXPECT_TRUE(Menu().WhiteOnBlackAction->isChecked());
    ExpectPreviewIn(WhiteOnBlack);
    form.LivePreview1->setChecked(true);
    Menu().LightGreyOnBlackAction->trigger();
    QCoreApplication::processEvents();
    // The live preview may be redrawn later than the choice. The foreground is what to wait for,
    // since white was the colour before and the background is black in both choices.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PreviewCell(11, 0).Color() != White; }));
    ExpectPreviewIn(LightGreyOnBlack);
}

// Any two colours: the item says which, and cancelling keeps what was chosen.
TEST_F(DefaultColoursTest, OtherColoursAreAskedForAndNamed) {
    const DefaultColours custom{MakeColor(0x10, 0x20, 0x30), MakeColor(0xFF, 0xEE, 0xDD)};
    // The callback holds this by reference, so resetting it later turns the same callback into a
    // cancelled dialog.
    std::optional<DefaultColours> answer = custom;
    DefaultColours offered;
    Menu().AskOther = [&](const DefaultColours& current) {
        offered = current;
        return answer;
    };
    Menu().OtherAction->trigger();
    EXPECT_EQ(offered, BlackOnWhite);
    EXPECT_TRUE(Menu().OtherAction->isChecked());
    EXPECT_EQ(Menu().OtherAction->text(),
              QStringLiteral("&Other colours (#102030 on #ffeedd)\u2026"));
    ExpectPreviewIn(custom);
    answer.reset();
    Menu().OtherAction->trigger();
    // The dialog is offered the colours in use, which are now the custom ones.
    EXPECT_EQ(offered, custom);
    EXPECT_EQ(Menu().Colours(), custom);
    EXPECT_TRUE(Menu().OtherAction->isChecked());
    Menu().BlackOnWhiteAction->trigger();
    // Cancelled while Black on white is in use: the check mark must return there, although the
    // click was on the other item, and the item no longer names the old custom colours.
    Menu().OtherAction->trigger();
    EXPECT_TRUE(Menu().BlackOnWhiteAction->isChecked());
    EXPECT_EQ(Menu().OtherAction->text(), QStringLiteral("&Other colours\u2026"));
}

TEST(DefaultColoursPreference, SurvivesARestart) {
    {
        FreshProgram first;
        first.form.DefaultColours1->LightGreyOnBlackAction->trigger();
    }
    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    // The settings file named here lies in a new, empty folder, so the choice cannot come from
    // that file and must have been kept elsewhere.
    Program next(messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString());
    EXPECT_EQ(next.Form1().DefaultColours1->Colours(), LightGreyOnBlack);
    EXPECT_TRUE(next.Form1().DefaultColours1->LightGreyOnBlackAction->isChecked());
}

// File > Export preview shows the default colours as the preview does.
TEST_F(DefaultColoursTest, TheExportTakesTheDefaultColours) {
    Menu().WhiteOnBlackAction->trigger();
    // Answers the export's question in place of its dialog; the prompt below supplies the file
    // name.
    program.Export().AskChoice = [](const ExportChoice&) {
        return ExportChoice{ExportChoice::Format::Html, 1, false};
    };
    prompt.answers = {{dir.filePath(QStringLiteral("dark.html")), 1}};
    form.ExportPreview1->trigger();
    QFile file(dir.filePath(QStringLiteral("dark.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains("<body style=\"background-color:#000000\">"));
    // The c follows the reset, so its span must carry the default colours, written out in full.
    EXPECT_TRUE(html.contains("color:#ffffff;background-color:#000000\">c</span>"));
}
