/*
 * Triggers the tidy and save actions in a whole program and checks the text or file they leave
 * together with the notice they show. The fixture is itself the program, so each test starts with
 * its own window, document and prompt. Line limits are computed from the nick and channel, which
 * must match the fixture's identity.
 */
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "app/PreviewNotice.h"
#include "tests/support/CaretCodes.h"
#include "tests/support/FreshProgram.h"
#include "tools/IrcLineRoom.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A first start's identity: nick XXXXXX in #tintrow.
struct TidyCodesTest : ::testing::Test, FreshProgram {};

} // namespace

TEST_F(TidyCodesTest, RewritesEveryLineAsOneUndoStepAndSaysWhatItSaved) {
    // Lines one, two and five lose 2, 4 and 2 bytes, hence 8. Line three must stay: with its
    // background dropped, ^C5,5 would take the 5 as a colour.
    const std::string text = CaretCodes("^C4^C4a\r\n^C4b ^C5 ^C4c\r\n^C4,2x^C5,2,5\r\n\r\n^B^Bz");
    form.Document().SetText(text);
    form.TidyCodes1->trigger();
    EXPECT_EQ(form.Document().GetText(), CaretCodes("^C4a\r\n^C4b  c\r\n^C4,2x^C5,2,5\r\n\r\nz"));
    EXPECT_EQ(form.PreviewNotice1->Text().toStdString(),
              "Tidy codes: 8 bytes saved; 5 of 5 lines fit in one IRC message.");
    form.Memo1->undo();
    EXPECT_EQ(form.Document().GetText(), text) << "one undo step";

    // Again on the tidied text: nothing changes, and nothing goes on the undo stack.
    form.Memo1->redo();
    form.TidyCodes1->trigger();
    EXPECT_EQ(form.PreviewNotice1->Text().toStdString(),
              "Tidy codes: nothing to shorten; 5 of 5 lines fit in one IRC message.");
    // A step pushed by the second run would make this undo stop at the tidied text.
    form.Memo1->undo();
    EXPECT_EQ(form.Document().GetText(), text);
}

TEST_F(TidyCodesTest, ASelectionTidiesItsWholeLinesOnly) {
    // With ^B^B after it this line is 2 bytes too long until tidied, so "2 of 2" shows that
    // fitting is counted afterwards.
    const std::string room(static_cast<std::size_t>(IrcLineRoom("XXXXXX", "#tintrow")), 'y');
    form.Document().SetText(CaretCodes("^C4^C4a\r\n^B^Bb^C3\r\n") + room +
                            CaretCodes("^B^B\r\n^C4^C4d"));
    // From the middle of line 1 to the start of line 3: lines 1 and 2.
    form.Memo1->Select({1, 3}, {3, 0});
    form.TidyCodes1->trigger();
    EXPECT_EQ(form.Document().GetText(),
              CaretCodes("^C4^C4a\r\nb\r\n") + room + CaretCodes("\r\n^C4^C4d"));
    EXPECT_EQ(form.Memo1->SelectionStart(), (TextPosition{1, 0}));
    EXPECT_EQ(form.Memo1->SelectionEnd(), (TextPosition{2, static_cast<int>(room.size())}));
    EXPECT_EQ(form.PreviewNotice1->Text().toStdString(),
              "Tidy codes: 6 bytes saved; 2 of 2 lines fit in one IRC message.");
}

TEST_F(TidyCodesTest, SavingAPlayFileNamesTheLinesTooLongForOneMessage) {
    const int room = IrcLineRoom("XXXXXX", "#tintrow");
    // One byte over the limit, then exactly at it: only the first is named, counted from 1.
    form.Document().SetText("short\r\n" + std::string(static_cast<std::size_t>(room) + 1, 'x') +
                            "\r\n" + std::string(static_cast<std::size_t>(room), 'y'));
    prompt.answers = {{dir.filePath(QStringLiteral("long.mcp")), 1}};
    form.SaveAs1->trigger();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("long.mcp"))));
    EXPECT_EQ(form.PreviewNotice1->Text().toStdString(),
              "1 /play line is longer than one IRC message carries (" + std::to_string(room) +
                  " bytes): line 2.");
}
