/*
 * Asks Qt's accessibility interfaces what a screen reader would be told about the program's
 * windows. Names are collected by walking the widgets of the windows, once at their usual size and
 * once with the main window as narrow as it goes, when overflow buttons appear. The preview and
 * the editor are then read through their text interfaces, where offsets count characters and not
 * bytes. The editor is also changed through them, and the result is compared with the document
 * behind it.
 */
#include "app/AboutBox.h"
#include "app/ColorGrid.h"
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "app/Program.h"
#include "console/ColorConsole.h"
#include "files/FileTypeChooser.h"
#include "platform/TextFile.h"
#include "settings/SetupDialog.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/MarkedText.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tools/CharacterMap.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <utility>

namespace {

// An object without an accessible interface gives an empty name, so the callers' check for
// emptiness fails for it just as for a control that has no name.
QString NameOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
}

struct AccessibilityTest : ::testing::Test {
    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    // Declared last because it is built from the three members above, which then also outlive it.
    Program program{messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
};

} // namespace

TEST_F(AccessibilityTest, EveryControlHasAName) {
    const QList<QWidget*> windows = {&program.Form1(), &program.Setup(), &program.Form4(),
                                     &program.AboutBox(), &program.filtype()};
    for (QWidget* window : windows) {
        window->show();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Qt's own helpers, such as the menu bar's overflow button, are not ours to name.
            if (w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Labels, frames and other plain containers pass unchecked; what is wanted is a name
            // for the controls a user can operate. A new kind of custom control has to be added to
            // this list to be covered.
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QPlainTextEdit*>(w) || qobject_cast<PopupEditor*>(w) ||
                qobject_cast<TColorGrid*>(w) || qobject_cast<TConsole*>(w)) {
                EXPECT_FALSE(NameOf(w).isEmpty()) << w->objectName().toStdString() << " in "
                                                  << window->objectName().toStdString();
            }
        }
    }
    // The walk above asks the grid for one name as a whole, so its sixteen cells are asked one by
    // one here.
    for (int cell = 0; cell < 16; ++cell)
        EXPECT_FALSE(NameOf(program.Form1().ColorGrid1->Cell(cell)).isEmpty()) << cell;
    EXPECT_EQ(NameOf(program.Form1().ColorGrid1->Cell(3)), "olive");
    for (QAction* action : program.Form1().menuBar()->actions()) {
        EXPECT_FALSE(action->text().isEmpty());
        if (action->menu() != nullptr) {
            // Separators are actions too and may go without text.
            for (QAction* item : action->menu()->actions())
                EXPECT_TRUE(item->isSeparator() || !item->text().isEmpty());
        }
    }
}

// Narrow, the toolbars show Qt's » buttons for the tools that do not fit; those are buttons too,
// and a screen reader needs their names as much as any other's.
TEST(NarrowWindowAccessibility, EveryButtonHasAName) {
    FreshProgram fresh;
    TForm1& form = fresh.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // One pixel is a request that the window's minimum size overrules, which leaves the window as
    // narrow as its contents allow.
    form.resize(1, 1);
    const struct {
        const char* view;
        QAction* step;
        bool overflows;
    } cases[] = {
        {"preview", form.Classic1, false},
        {"Draw view, Classic", form.DrawView1, true},
        {"Draw view, Modern", form.Modern1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        c.step->trigger();
        // Lets the layout work that the change of view has queued run, so that the buttons are
        // looked at in their new places.
        QCoreApplication::processEvents();
        bool overflowShown = false;
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
            // Buttons that belong to another view are hidden at this moment and are skipped; the
            // loop at the end looks at overflow buttons whether shown or not.
            if (!button->isVisibleTo(&form))
                continue;
            overflowShown |= button->objectName() == QLatin1String("qt_toolbar_ext_button");
            EXPECT_FALSE(NameOf(button).isEmpty())
                << button->objectName().toStdString() << " in "
                << button->parentWidget()->objectName().toStdString();
        }
        // Guards the test itself: if the tools of a Draw view came to fit, no overflow button
        // would show and the names above would be checked without the case that matters.
        EXPECT_EQ(overflowShown, c.overflows) << "the window is as narrow as it goes";
    }
    // Those that fit today show theirs with a larger face or more tools.
    for (QToolBar* bar : form.findChildren<QToolBar*>()) {
        // The toolbar owns this button even while everything fits, so its name can be checked
        // without forcing an overflow.
        auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(more, nullptr) << bar->objectName().toStdString();
        EXPECT_FALSE(NameOf(more).isEmpty()) << bar->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, PreviewTextIsReadableLineByLine) {
    TForm1& form = program.Form1();
    form.show();
    form.Document().SetText("first\r\nsecond");
    form.Button4->click();
    QAccessibleInterface* console = QAccessible::queryAccessibleInterface(form.ColorConsole1);
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->state().readOnly);
    QAccessibleTextInterface* text = console->textInterface();
    ASSERT_NE(text, nullptr);
    const QString shown = text->text(0, text->characterCount());
    // The name before each line is part of what is read, and the document's CR LF comes out as a
    // single line feed.
    EXPECT_EQ(shown, "<XXXXXX> first\n<XXXXXX> second") << shown.toStdString();
}

// A screen reader reads the editor in characters, also in a UTF-8 document, where "é" is one
// character of two bytes, and edits and selects by them.
TEST(EditorAccessibility, ScreenReadersCountCharactersInBothEncodings) {
    for (const TextEncoding encoding : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
        TestEditor editor;
        ASSERT_TRUE(marked::Load(editor, QStringLiteral("x\nh\u00E9llo\u2038"), encoding));
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&editor.widget)->textInterface();
        ASSERT_NE(text, nullptr);
        // The characters are x, the line break and the five of "héllo", which makes 7; in UTF-8
        // the same text has 8 bytes, so a count of bytes would fail here. The caret mark in the
        // loaded text is not part of it.
        EXPECT_EQ(text->characterCount(), 7) << marked::In(encoding);
        EXPECT_EQ(text->text(2, 7), QStringLiteral("h\u00E9llo")) << marked::In(encoding);
        EXPECT_EQ(text->cursorPosition(), 7) << marked::In(encoding);
        // Two steps back from 7 select the range 5 to 7, the final "lo".
        QTest::keyClick(&editor.widget, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&editor.widget, Qt::Key_Left, Qt::ShiftModifier);
        int from = 0;
        int to = 0;
        text->selection(0, &from, &to);
        EXPECT_EQ(std::pair(from, to), std::pair(5, 7)) << marked::In(encoding);
        // Offset 3 is the é, after x, the line break and h, so 3 to 4 selects that one character
        // although it takes two bytes in UTF-8.
        text->setSelection(0, 3, 4);
        EXPECT_EQ(marked::Shown(editor), "x\nh\u2041\u00E9\u2038llo") << marked::In(encoding);
        QAccessible::queryAccessibleInterface(&editor.widget)
            ->editableTextInterface()
            ->insertText(4, QStringLiteral("\u00E0"));
        // The line is held in the document's own encoding, so the expected text is converted to
        // the same bytes before comparing.
        EXPECT_EQ(editor.document.GetLine(1),
                  marked::Bytes(QStringLiteral("h\u00E9\u00E0llo"), encoding))
            << marked::In(encoding);
    }
}
