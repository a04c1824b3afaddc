/*
 * Drives the switch between the Classic and Modern reading of formatting codes through the main
 * form, using menu actions, clicks and keys. One choice of rules has to reach the menu check
 * marks, the editor, the preview and the bar that offers Modern, so the tests change it in one
 * place and read it back in others. For the preview, a test sets the document text, clicks Button4
 * to draw it, then reads characters and attributes from the console. Checks on the bar need the
 * form on screen first, because Qt reports a child of a hidden window as not visible.
 */
#include "app/ColorGrid99.h"
#include "app/MoreColours.h"
#include "app/PopupEditor.h"
#include "app/RulesBar.h"
#include "console/ColorConsole.h"
#include "model/ModernPalette.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/TestText.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ModernFormattingTest : ::testing::Test, FreshProgram {
    // Goes from a cell to its attribute index and from there to the attribute. The pointer is
    // dereferenced unchecked, so col and row must name a cell that has an attribute.
    const TAttr& PreviewCell(int col, int row) const {
        return *form.ColorConsole1->Attrs().GetAttr(form.ColorConsole1->AttrCellAt(col, row));
    }
};

} // namespace

TEST_F(ModernFormattingTest, RulesStartClassicAndAreRemembered) {
    EXPECT_EQ(form.Rules(), PreviewRules::Classic);
    EXPECT_TRUE(form.Classic1->isChecked());
    EXPECT_FALSE(form.Memo1->ModernCodes());
    form.Modern1->trigger();
    EXPECT_EQ(form.Rules(), PreviewRules::Modern);
    EXPECT_TRUE(form.Modern1->isChecked());
    EXPECT_TRUE(form.Memo1->ModernCodes());
}

TEST(ModernRulesPreference, SurvivesARestart) {
    {
        // The inner scope destroys the first program before the second one is built, as a restart
        // would.
        FreshProgram first;
        first.form.Modern1->trigger();
    }
    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    // The path lies in a new, empty directory, so the remembered choice cannot come from a file
    // left there by the first program.
    Program next(messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString());
    EXPECT_EQ(next.Form1().Rules(), PreviewRules::Modern);
    EXPECT_TRUE(next.Form1().Modern1->isChecked());
    EXPECT_TRUE(next.Form1().Memo1->ModernCodes());
}

TEST_F(ModernFormattingTest, MenuOffersTheNewerCodesWithTheirKeys) {
    const struct {
        QAction* action;
        QKeySequence key;
        const char* inserted;
    } items[] = {
        {form.Italic1, QKeySequence("Ctrl+I"), "\x1D"},
        {form.Reverse1, QKeySequence("Ctrl+R"), "\x16"},
        {form.StrikeThrough1, QKeySequence(), "\x1E"},
        {form.Reset1, QKeySequence(), "\x0F"},
    };
    for (const auto& item : items) {
        EXPECT_EQ(item.action->shortcut(), item.key) << item.action->text().toStdString();
        // value(0) yields null for an empty list, so an action missing from the menu fails the
        // comparison instead of crashing.
        EXPECT_EQ(item.action->associatedObjects().value(0), form.View1);
        form.Document().SetText("ab");
        form.Document().SetCaret(1);
        item.action->trigger();
        EXPECT_EQ(form.Document().GetText(), std::string("a") + item.inserted + "b");
    }
    EXPECT_EQ(form.MoreColours1->text(), QStringLiteral("&More colours\u2026"));
}

TEST_F(ModernFormattingTest, TogglesWrapTheSelectionLineByLine) {
    form.Document().SetText("abc\r\ndef");
    // Positions are line, then column. The selection crosses a line break, so the code is closed
    // before the CR LF and opened again after it.
    form.Memo1->Select({0, 1}, {1, 2});
    form.Italic1->trigger();
    EXPECT_EQ(form.Document().GetText(), CaretCodes("a^]bc^]\r\n^]de^]f"));
    form.Document().SetText("xy");
    form.Memo1->Select({0, 0}, {0, 2});
    form.StrikeThrough1->trigger();
    EXPECT_EQ(form.Document().GetText(), CaretCodes("^^xy^^"));
    // The selection covers four bytes, because the two strike-through codes count as well as x and
    // y.
    form.Memo1->Select({0, 0}, {0, 4});
    form.Reset1->trigger();
    EXPECT_EQ(form.Document().GetText(), CaretCodes("^O^^xy^^")) << "a reset goes in front";
}

// The bar says what only the Modern rules show and offers them; it never switches by itself.
TEST_F(ModernFormattingTest, BarOffersModernRulesForTheirCodes) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Taken once the window is exposed and while the bar is hidden, so the later comparisons show
    // whether the bar gave its height back.
    const QSize before = form.size();
    form.Document().SetText(CaretCodes("plain ^C4,1red^B bold"));
    form.Button4->click();
    EXPECT_FALSE(form.RulesBar1->isVisible());
    form.Document().SetText(CaretCodes("^C52tall ^]slanted"));
    form.Button4->click();
    EXPECT_TRUE(form.RulesBar1->isVisible());
    EXPECT_EQ(form.Rules(), PreviewRules::Classic);
    // The nick fills columns 0 to 7, "tall" starts at column 9 and "slanted" at 14. Cell 18 is
    // therefore the t of "slanted", and cell 9 the first letter of "tall".
    EXPECT_EQ(Trimmed(form.ColorConsole1->RowText(0)), "<XXXXXX> tall slanted");
    EXPECT_FALSE(PreviewCell(18, 0).Italic());

    form.RulesBar1->SwitchButton->click();
    EXPECT_FALSE(form.RulesBar1->isVisible());
    EXPECT_EQ(form.size(), before) << "the room the bar took is given back";
    EXPECT_EQ(form.Rules(), PreviewRules::Modern);
    EXPECT_TRUE(PreviewCell(18, 0).Italic()) << "shown again under the new rules";
    EXPECT_EQ(PreviewCell(9, 0).Color(), ModernIndexToColor(52));

    form.Classic1->trigger();
    form.Button4->click();
    EXPECT_TRUE(form.RulesBar1->isVisible());
    form.RulesBar1->DismissButton->click();
    EXPECT_FALSE(form.RulesBar1->isVisible());
    EXPECT_EQ(form.size(), before);
    EXPECT_EQ(form.Rules(), PreviewRules::Classic);
}

// The bar is offered for every line that the two rules show differently, a colour code without
// digits among them, and decided again whenever the document, its encoding or the rules change;
// a dismissal holds until another document or Show. The Classic preview stays as it was.
TEST_F(ModernFormattingTest, BarFollowsTheDocumentAndComesForALoneColourCode) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto bar = [&] { return form.RulesBar1->isVisible(); };
    form.Document().SetText(CaretCodes("^C4,1red^C yellow"));
    EXPECT_TRUE(bar()) << "offered as the document comes";
    form.Button4->click();
    EXPECT_TRUE(bar());
    // After the nick and "red", the word "yellow" takes columns 13 to 18, so this cell is its last
    // letter.
    EXPECT_EQ(PreviewCell(18, 0).Color(), MircIndexToColor(8)) << "Classic shows it yellow";
    form.RulesBar1->DismissButton->click();
    // Neither an edit nor a change of encoding counts as another document, so the dismissal has to
    // outlast both.
    QTest::keyClicks(form.Memo1, "x");
    form.Document().SetEncoding(TextEncoding::Utf8);
    EXPECT_FALSE(bar()) << "dismissed for this document";
    form.Button4->click();
    EXPECT_TRUE(bar()) << "Show offers it again";

    form.New1->trigger();
    EXPECT_FALSE(bar()) << "nothing to offer in an empty document";
    // Only two spaces follow the code without digits before ^C4 sets a text colour again.
    form.Document().SetText(CaretCodes("^C4,1art^C  ^C4more"));
    EXPECT_FALSE(bar()) << "spaces do not show the text colour";

    form.Document().SetText(CaretCodes("^C \xC2\xA0"));
    EXPECT_TRUE(bar()) << "Windows-1252 shows the first byte as a letter";
    // The bytes stay the same here; only their reading changes, and that alone has to hide the
    // bar.
    form.Document().SetEncoding(TextEncoding::Utf8);
    EXPECT_FALSE(bar()) << "UTF-8 reads a no-break space";
    form.Document().SetEncoding(TextEncoding::Windows1252);
    form.Modern1->trigger();
    EXPECT_FALSE(bar());
    // Going back to Classic brings the bar back without a click on Button4, since nothing was
    // dismissed for this document.
    form.Classic1->trigger();
    EXPECT_TRUE(bar());
}

// Left click picks the text colour, right click the background; codes take a second digit
// where a digit follows.
TEST_F(ModernFormattingTest, HundredColourPickerInsertsIndexCodes) {
    ColorGrid99& grid = *form.MoreColours->Grid;
    form.MoreColours1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.MoreColours));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.SwatchRect(52).center());
    QTest::mouseClick(&grid, Qt::RightButton, {}, grid.SwatchRect(7).center());
    EXPECT_EQ(grid.ForegroundIndex(), 52);
    EXPECT_EQ(grid.BackgroundIndex(), 7);

    // A one-digit index is padded only when the next character is a digit: 3 before "5" becomes
    // 035. Before ",5" padding would not help, as the comma and digit would be read as a
    // background, so a pair of bold codes that cancel each other separates them.
    const struct {
        int fore;
        int back;
        QPushButton* button;
        const char* after;
        const char* text;
    } cases[] = {
        {52, 7, form.MoreColours->InsertForeground, "x", "^C52x"},
        {52, 7, form.MoreColours->InsertBoth, "5", "^C52,075"},
        {3, 7, form.MoreColours->InsertForeground, "5", "^C035"},
        {3, 7, form.MoreColours->InsertForeground, ",5", "^C3^B^B,5"},
        {99, 99, form.MoreColours->InsertBoth, "x", "^C99,99x"},
    };
    for (const auto& c : cases) {
        grid.SetForegroundIndex(c.fore);
        grid.SetBackgroundIndex(c.back);
        form.Document().SetText(c.after);
        // The code goes in front of the text already there, so that text is what decides the
        // padding.
        form.Document().SetCaret(0);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(form.Document().GetText(), CaretCodes(c.text)) << c.text;
    }
    EXPECT_EQ(grid.SwatchAt(grid.SwatchRect(99).center()), 99);
    EXPECT_EQ(grid.SwatchAt(grid.SwatchRect(16).center()), 16);
    // QRect::bottom() is the last row of pixels inside the swatch, so the swatch directly below
    // starts one further down. Index 28 is 16 plus 12.
    EXPECT_EQ(grid.SwatchRect(28).top(), grid.SwatchRect(16).bottom() + 1) << "twelve to a row";
    // 88 is 16 plus six rows of twelve, which puts it in the first column again.
    EXPECT_EQ(grid.SwatchRect(88).left(), grid.SwatchRect(16).left())
        << "the grey ramp starts a row";
}
