/*
 * Plays a crash and the next start. A recorder writes the journal of an edited document into the
 * recovery folder, then a fresh program finds it there and offers the changes in its recovery bar.
 * The tests press the bar's buttons and look at the document, the journals and the messages. The
 * folder lies outside the fixture's temporary directory, so what one test leaves there would be
 * offered in another.
 */
#include "app/CrashRecovery.h"
#include "app/FileLifeCycle.h"
#include "app/RecoveryBar.h"
#include "recovery/RecoveryRecorder.h"
#include "tests/support/FreshProgram.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::string OnDisk = "line one\r\nline two";

class CrashRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before as well as after each test, in case an earlier run ended without its
        // TearDown.
        QDir(RecoveryFolder()).removeRecursively();
        std::ofstream(file.toStdString(), std::ios::binary) << OnDisk;
    }
    void TearDown() override { QDir(RecoveryFolder()).removeRecursively(); }

    // A program that had the file open, changed it and was killed after its last write.
    void LeaveChanges(const std::string& typed) {
        Document document;
        document.SetAllText(OnDisk);
        // Makes the text on disk the saved state, so that what follows counts as the unsaved
        // changes.
        document.MarkSaved();
        RecoveryRecorder recorder(document, RecoveryFolder(),
                                  [this] { return file.toStdString(); });
        // An empty selection is a caret: lines and columns count from 0, so this is the second
        // line, just behind "line".
        document.Edit().Select({1, 4}, {1, 4});
        document.Edit().Type(typed);
        document.SetKind(DocumentKind::Art);
        recorder.WriteNow();
    }
    QStringList Journals() const {
        return QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }
    static RecoveryBar& BarOf(FreshProgram& program) {
        return *program.form.findChild<RecoveryBar*>();
    }
    // Finds the button by its accessible name, which includes the file's name, among those the bar
    // shows. It returns right after the click because handling it may change the bar's buttons,
    // and the loop must not go on over them.
    static void Press(FreshProgram& program, const QString& name) {
        for (QPushButton* button : BarOf(program).findChildren<QPushButton*>()) {
            if (button->accessibleName() == name && button->isVisibleTo(&BarOf(program))) {
                button->click();
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << name.toStdString();
    }

    QTemporaryDir dir;
    // Initialised from dir, so it has to stay below it.
    QString file = dir.filePath(QStringLiteral("cat.txt"));
};

} // namespace

TEST_F(CrashRecoveryTest, RecoverGivesTheChangesBackOneUndoAwayFromTheFile) {
    LeaveChanges(" and more");
    FreshProgram program;
    program.form.show();
    const QString offer = BarOf(program).Text();
    EXPECT_TRUE(offer.contains(QStringLiteral("cat.txt (%1)").arg(file))) << offer.toStdString();
    EXPECT_TRUE(offer.contains(QStringLiteral("last changed"))) << offer.toStdString();

    Press(program, QStringLiteral("Recover cat.txt"));
    Document& document = program.form.Document();
    EXPECT_EQ(document.GetText(), "line one\r\nline and more two");
    // The caret comes back to where typing ended: column 4 plus the nine characters of " and more"
    // is 13.
    EXPECT_EQ(document.Edit().Caret(), (TextPosition{1, 13}));
    EXPECT_EQ(document.Kind(), DocumentKind::Art);
    EXPECT_TRUE(program.form.Files1->Modified());
    EXPECT_TRUE(program.form.windowTitle().startsWith(QLatin1Char('*')));
    EXPECT_TRUE(BarOf(program).Empty());
    EXPECT_TRUE(Journals().isEmpty()) << "the recovered journal stays";
    EXPECT_TRUE(program.messages.errors.isEmpty())
        << program.messages.errors.join(' ').toStdString();

    // One undo is enough to reach the text on disk, and the document then counts as unmodified
    // again.
    program.form.Undo1->trigger();
    EXPECT_EQ(document.GetText(), OnDisk);
    EXPECT_FALSE(program.form.Files1->Modified());
}

// Discard asks once more and only then removes the changes; Later keeps them for the next start,
// and for when the file is opened.
TEST_F(CrashRecoveryTest, DiscardAsksFirstAndLaterKeepsTheChanges) {
    LeaveChanges("!");
    {
        FreshProgram program;
        // The answer to the question is no, so the offer has to stay in the bar.
        program.messages.confirmReply = false;
        Press(program, QStringLiteral("Discard the changes to cat.txt"));
        EXPECT_EQ(program.messages.questions.size(), 1);
        EXPECT_FALSE(BarOf(program).Empty());
        Press(program, QStringLiteral("Offer cat.txt again at the next start"));
        EXPECT_TRUE(BarOf(program).Empty());

        program.prompt.answers = {{file, 1}};
        // Later hides the offer but leaves the journal, so opening the same file brings it back
        // within the same run.
        program.form.Open1->trigger();
        EXPECT_EQ(program.form.Document().GetText(), OnDisk);
        EXPECT_FALSE(BarOf(program).Empty()) << "opening the file offers its changes";
        Press(program, QStringLiteral("Offer cat.txt again at the next start"));
    }
    // The first program is gone at the end of the block above, so this one is the next start. Here
    // the question is answered with yes, and the journal goes.
    FreshProgram program;
    EXPECT_FALSE(BarOf(program).Empty());
    Press(program, QStringLiteral("Discard the changes to cat.txt"));
    EXPECT_TRUE(BarOf(program).Empty());
    EXPECT_TRUE(Journals().isEmpty());
}

// A file changed since the changes were made is not given changes that were made to another text.
TEST_F(CrashRecoveryTest, AFileChangedSinceIsNamedAndKeepsItsText) {
    LeaveChanges("!");
    // Written after the journal, so the file no longer holds the text that the recorded changes
    // began from.
    std::ofstream(file.toStdString(), std::ios::binary) << "another text";
    FreshProgram program;
    Press(program, QStringLiteral("Recover cat.txt"));
    EXPECT_EQ(program.form.Document().GetText(), "another text");
    ASSERT_EQ(program.messages.errors.size(), 1);
    EXPECT_TRUE(program.messages.errors.front().contains(QStringLiteral("has changed since")));
}
