/*
 * Exercises the character map against a document that it shares with an editor widget. A press on
 * a button goes through the map into the document and sets the code display, and the tests read
 * both sides. The names given to screen readers are checked apart, since many characters cannot be
 * seen or spoken as they are.
 */
#include "tools/CharacterMap.h"
#include "app/PopupEditor.h"
#include "model/Document.h"
#include "platform/Cp1252.h"

#include <QAccessible>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct CharacterMapTest : ::testing::Test {
    Document document;
    PopupEditor widget{document};
    TForm4 map{document};
};

} // namespace

TEST_F(CharacterMapTest, EveryButtonInsertsItsByteAndShowsItsCode) {
    for (int code = 32; code < 256; ++code) {
        QPushButton* button = map.ButtonForCode(code);
        // Rows of 32 codes start at 32. Code 168 lies in row 4, column 8, at x = 144 and y = 112;
        // buttons are one pixel larger than their spacing and so share borders.
        const int row = code / 32 - 1, column = code % 32;
        ASSERT_EQ(button->geometry(), QRect(16 + 16 * column, 16 + 24 * row, 17, 25)) << code;
        // The button at 168 is the exception: it inserts the double quote, byte 34, and shows that
        // code.
        const unsigned char expected = code == 168 ? '"' : static_cast<unsigned char>(code);
        // The button shows the character it inserts; "&&" shows one ampersand.
        const QString caption =
            expected == '&' ? QStringLiteral("&&") : QString(cp1252::ToChar(expected));
        EXPECT_EQ(button->text(), caption) << code;

        document.SetText("");
        button->click();
        EXPECT_EQ(document.GetText(), std::string(1, static_cast<char>(expected))) << code;
        EXPECT_EQ(document.GetCaret(), 1);
        EXPECT_EQ(map.CodeDisplay(), QStringLiteral(" Alt-%1").arg(expected)) << code;
    }
}

TEST_F(CharacterMapTest, DelChrLeavesTheDisplayAndWorksWhileTheMainWindowIsDisabled) {
    // As inside a disabled main window.
    widget.setEnabled(false);
    document.SetText("ab");
    document.SetCaret(2);
    map.ButtonForCode('x')->click();
    EXPECT_EQ(document.GetText(), "abx");
    map.Button225->click();
    map.Button225->click();
    EXPECT_EQ(document.GetText(), "a");
    // Deleting takes "abx" to "a", but the display still names the x, code 120.
    EXPECT_EQ(map.CodeDisplay(), " Alt-120");
    // Takes back the second deletion alone.
    widget.undo();
    EXPECT_EQ(document.GetText(), "ab");
}

TEST_F(CharacterMapTest, ScreenReadersHearTheCharacterAndItsCode) {
    const auto spoken = [this](int code) {
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(map.ButtonForCode(code));
        return button == nullptr ? QString() : button->text(QAccessible::Name);
    };
    const struct {
        int code;
        QString name;
    } cases[] = {
        {233, QStringLiteral("\u00E9, 233")},
        {65, QStringLiteral("A, 65")},
        {38, QStringLiteral("&, 38")},
        {168, QStringLiteral("\", 34")},
        {128, QStringLiteral("\u20AC, 128")},
        {32, QStringLiteral("space, 32")},
        {160, QStringLiteral("no-break space, 160")},
        {173, QStringLiteral("soft hyphen, 173")},
        {127, QStringLiteral("delete, 127")},
        {0x81, QStringLiteral("unassigned, 129")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spoken(c.code), c.name) << c.code;
}
