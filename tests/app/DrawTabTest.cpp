#include "app/DefaultColoursMenu.h"
#include "app/DocumentEncoding.h"
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "console/ColorConsole.h"
#include "draw/DrawPanel.h"
#include "draw/DrawView.h"
#include "tests/support/FreshProgram.h"
#include "tools/CharacterMap.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct DrawTabTest : ::testing::Test, FreshProgram {
    DrawTabTest() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Document().SetText("ab\r\ncd");
    }
    bool DrawShown() const { return form.Views1->currentWidget() == form.DrawPanel1; }
    DrawView& View() { return *form.DrawPanel1->View; }
    std::string Line(int index) const { return form.Memo1->Text().Line(index); }
    void ClickCell(int row, int column) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                          View().CellRect({row, column}).center());
    }
};

} // namespace

// F7 goes to the Draw view and back, and the menu item says which shows.
TEST_F(DrawTabTest, F7SwitchesBetweenPreviewAndDraw) {
    EXPECT_FALSE(DrawShown());
    form.Memo1->setFocus();
    QTest::keyClick(form.Memo1, Qt::Key_F7);
    EXPECT_TRUE(DrawShown());
    EXPECT_TRUE(form.DrawView1->isChecked());
    EXPECT_TRUE(View().hasFocus());
    QTest::keyClick(&View(), Qt::Key_F7);
    EXPECT_FALSE(DrawShown());
    EXPECT_FALSE(form.DrawView1->isChecked());
    // Show asks to see the preview: it takes its place back from the Draw view.
    QTest::keyClick(form.Memo1, Qt::Key_F7);
    ASSERT_TRUE(DrawShown());
    form.Show1->trigger();
    EXPECT_FALSE(DrawShown());
}

// The tools' letters are text in the editor; a pencil click edits the document, and Edit > Undo
// takes it back whichever view has the keyboard.
TEST_F(DrawTabTest, TheEditorKeepsItsLettersAndUndoIsShared) {
    form.DrawView1->trigger();
    form.Memo1->setFocus();
    form.Memo1->Select({1, 2}, {1, 2});
    QTest::keyClicks(form.Memo1, "pbe");
    EXPECT_EQ(Line(1), "cdpbe");
    EXPECT_EQ(form.DrawPanel1->Tools().CurrentTool(), Tool::Pencil);

    View().setFocus();
    form.DrawPanel1->SetCharacter(U'#');
    ClickCell(0, 0);
    EXPECT_EQ(Line(0).back(), 'b');
    EXPECT_NE(Line(0), "ab");
    form.Undo1->trigger();
    EXPECT_EQ(Line(0), "ab");
    form.Redo1->trigger();
    EXPECT_NE(Line(0), "ab");
}

// Choosing the default colours while drawing keeps the Draw view, its canvas in the new colours;
// the preview behind it takes them too, for when it shows again.
TEST_F(DrawTabTest, DefaultColoursKeepTheDrawView) {
    form.Modern1->trigger();
    form.DrawView1->trigger();
    ASSERT_TRUE(DrawShown());
    form.DefaultColours1->WhiteOnBlackAction->trigger();
    EXPECT_TRUE(DrawShown());
    EXPECT_TRUE(View().hasFocus());
    const QImage canvas = View().viewport()->grab().toImage();
    EXPECT_EQ(canvas.pixelColor(View().CellRect({0, 5}).topLeft() + QPoint(1, 1)),
              QColor(Qt::black));
    const TColorConsole& preview = *form.ColorConsole1;
    EXPECT_EQ(preview.Attrs().GetAttr(preview.AttrCellAt(60, 0))->BkColor(), Black);
}

// While the Draw view shows, the character map gives the pencil its character instead of
// typing it into the text.
TEST_F(DrawTabTest, TheCharacterMapFeedsThePencil) {
    TForm4* map = &program.Form4();
    form.DrawView1->trigger();
    map->InsertCharacter(static_cast<unsigned char>('@'));
    EXPECT_EQ(form.DrawPanel1->Character(), U'@');
    EXPECT_EQ(Line(0), "ab");
    form.DrawView1->trigger();
    map->InsertCharacter(static_cast<unsigned char>('@'));
    EXPECT_NE(form.Memo1->Text().Line(0).find('@'), std::string::npos);
}

// Drawing a character Windows-1252 lacks offers UTF-8; taking it keeps the document's own
// characters as they look, and then the pencil draws the new one.
TEST_F(DrawTabTest, TheUtf8OfferKeepsTheDocumentsCharacters) {
    form.Encoding->Choose(TextEncoding::Windows1252);
    form.Document().SetText("caf\xE9");
    form.DrawView1->trigger();
    form.DrawPanel1->SetCharacter(U'\u2588');
    ClickCell(0, 0);
    EXPECT_EQ(Line(0), "caf\xE9");
    ASSERT_TRUE(form.DrawPanel1->HintAction->isVisible());
    form.DrawPanel1->HintAction->click();
    EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(Line(0), "caf\xC3\xA9");
    ClickCell(0, 0);
    EXPECT_NE(Line(0).find("\xE2\x96\x88"), std::string::npos);
    EXPECT_NE(Line(0).find("af\xC3\xA9"), std::string::npos);
}
