#include "recovery/RecoveryRecorder.h"
#include "recovery/Recoveries.h"
#include "tests/support/RecoveredText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string OnDisk = "one\r\ntwo\r\nthree";

class RecoveryRecorderTest : public ::testing::Test {
protected:
    // A document opened from its file, as Open leaves it.
    void OpenFile() {
        fileName = "/art/cat.txt";
        document.SetAllText(OnDisk);
        document.MarkSaved();
    }
    void StartRecording() {
        recorder =
            std::make_unique<RecoveryRecorder>(document, folder, [this] { return fileName; });
        recorder->CannotWrite = [this](const QString& why) { notices.push_back(why); };
    }
    // The program ends without a word: the journal stays, and its lock goes with the process.
    void Crash() { recorder.reset(); }

    QStringList Journals() const {
        return QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }
    std::optional<Recovered> RecoverTheOne(std::string_view base, std::string& problem) {
        std::vector<LeftJournal> left = TakeLeftJournals(folder);
        if (left.size() != 1) {
            problem = std::to_string(left.size()) + " journals";
            return std::nullopt;
        }
        return RebuildOn(journal::Read(left.front().file->ReadAll()), base, problem);
    }

    QTemporaryDir scratch;
    QString folder = scratch.path() + QStringLiteral("/state/Tintrow");
    std::string fileName;
    Document document;
    std::unique_ptr<RecoveryRecorder> recorder;
    QStringList notices;
};

// Typing, line breaks, a stroke of cells, undo and redo, another encoding and kind: the text at
// the last write comes back with its caret; what came after it is the part a crash may lose.
TEST_F(RecoveryRecorderTest, ADocumentComesBackAsItWasAtTheLastWrite) {
    OpenFile();
    StartRecording();
    EditControl& edit = document.Edit();
    edit.Select({1, 3}, {1, 3});
    edit.Type("s and");
    edit.BreakLine();
    edit.Type("more");
    const EditControl::TextEdit stroke[] = {{{0, 0},
                                             {0, 3},
                                             "\x03"
                                             "4,1ONE"},
                                            {{2, 0}, {2, 4}, "MORE"}};
    edit.Apply(stroke, false);
    edit.Undo();
    edit.Undo();
    edit.Redo();
    edit.DeleteBackward();
    edit.Select({0, 1}, {0, 1});
    document.SetEncoding(TextEncoding::Utf8);
    document.SetKind(DocumentKind::Art);
    recorder->WriteNow();
    const std::string written = document.GetText();
    const TextPosition caret = edit.Caret();
    edit.Type("lost");
    Crash();

    std::string problem;
    const std::optional<Recovered> recovered = RecoverTheOne(OnDisk, problem);
    ASSERT_TRUE(recovered) << problem;
    EXPECT_EQ(RecoveredText(*recovered, OnDisk), written);
    EXPECT_EQ(recovered->caret, caret);
    EXPECT_EQ(recovered->encoding, TextEncoding::Utf8);
    EXPECT_EQ(recovered->kind, DocumentKind::Art);
    EXPECT_EQ(recovered->lost, "");
}

// An untitled document has no file under it, and a text that came as a whole (an import) is
// written whole at its first write.
TEST_F(RecoveryRecorderTest, UntitledAndImportedTextsComeBackWithoutAFile) {
    for (const bool imported : {false, true}) {
        SCOPED_TRACE(imported ? "imported" : "typed");
        StartRecording();
        if (imported) {
            document.SetAllText("an import\r\nof art");
            document.ForgetSaved();
        }
        document.Edit().Type("typed");
        recorder->WriteNow();
        Crash();
        std::string problem;
        const std::optional<Recovered> recovered = RecoverTheOne({}, problem);
        ASSERT_TRUE(recovered) << problem;
        EXPECT_EQ(RecoveredText(*recovered, {}), document.GetText());
        for (const QString& name : Journals())
            QFile::remove(folder + '/' + name);
    }
}

// Saving, a new or opened text, Discard and a clean end leave no journal behind.
TEST_F(RecoveryRecorderTest, SavedOrDroppedChangesLeaveNoJournal) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"save", [this] { document.MarkSaved(); }},
        {"new text", [this] { document.SetAllText("opened"); }},
        {"clean end", [this] { recorder->Forget(); }},
        {"recovery off", [this] { recorder->SetEnabled(false); }},
    };
    OpenFile();
    StartRecording();
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        recorder->SetEnabled(true);
        document.Edit().Type("x");
        recorder->WriteNow();
        ASSERT_EQ(Journals().size(), 1);
        end();
        recorder->WriteNow();
        EXPECT_EQ(Journals().size(), 0);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    }
}

// Undoing back to what the file holds leaves nothing to recover; the edits after that still apply
// to the file, also once the journal has been written as the whole text.
TEST_F(RecoveryRecorderTest, UndoingBackToTheFileRemovesTheJournal) {
    OpenFile();
    StartRecording();
    for (const bool outgrown : {false, true}) {
        SCOPED_TRACE(outgrown ? "outgrown" : "small");
        document.Edit().Type(outgrown ? std::string(3u << 20, 'x') : "x");
        recorder->WriteNow();
        ASSERT_EQ(Journals().size(), 1);
        document.Edit().Undo();
        recorder->WriteNow();
        EXPECT_EQ(Journals().size(), 0);
    }
    document.Edit().Type("y");
    recorder->WriteNow();
    Crash();
    std::string problem;
    const std::optional<Recovered> recovered = RecoverTheOne(OnDisk, problem);
    ASSERT_TRUE(recovered) << problem;
    EXPECT_EQ(RecoveredText(*recovered, OnDisk), "y" + OnDisk);
}

// Rewriting a line over and over would grow the journal without end: once it outgrows the text,
// it becomes the text itself, and still gives the last state back.
TEST_F(RecoveryRecorderTest, AJournalThatOutgrowsItsTextBecomesTheText) {
    OpenFile();
    StartRecording();
    for (int i = 0; i < 40; ++i) {
        document.SetLine(0, std::string(100'000, static_cast<char>('a' + i % 2)));
        recorder->WriteNow();
    }
    const std::uint64_t size = QFileInfo(recorder->JournalPath()).size();
    EXPECT_LT(size, 2u << 20);
    const std::string written = document.GetText();
    Crash();
    std::string problem;
    const std::optional<Recovered> recovered = RecoverTheOne("the file changed since", problem);
    ASSERT_TRUE(recovered) << problem;
    EXPECT_EQ(RecoveredText(*recovered, OnDisk), written);
}

// A running program's journal is its own; one left by a program that is gone is taken, once.
TEST_F(RecoveryRecorderTest, OnlyJournalsOfProgramsThatAreGoneAreTaken) {
    StartRecording();
    document.Edit().Type("mine");
    recorder->WriteNow();
    EXPECT_TRUE(TakeLeftJournals(folder).empty());

    const pid_t child = ::fork();
    if (child == 0) {
        QString error;
        const std::unique_ptr<JournalFile> journal =
            JournalFile::Create(folder, journal::HeaderRecord({}), error);
        ::_exit(journal ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::vector<LeftJournal> left = TakeLeftJournals(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.front().file->Path().contains(QString::number(child)));
    EXPECT_TRUE(TakeLeftJournals(folder).empty()) << "two programs took one recovery";
    QFile lock(left.front().file->Path() + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll().trimmed().toLongLong(), ::getpid());
}

TEST_F(RecoveryRecorderTest, JournalsAreReadableByTheirOwnerAlone) {
    ::umask(0);
    StartRecording();
    document.Edit().Type("secret");
    recorder->WriteNow();
    ::umask(022);
    const auto mode = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(recorder->JournalPath()), 0600u);
    EXPECT_EQ(mode(recorder->JournalPath() + QStringLiteral(".lock")), 0600u);
}

// A state folder that cannot be made says so once; editing goes on, and once the folder can be
// written again the journal holds the whole text.
TEST_F(RecoveryRecorderTest, AFolderThatCannotBeWrittenGivesOneNotice) {
    QFile blocker(scratch.path() + QStringLiteral("/state"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OpenFile();
    StartRecording();
    for (int i = 0; i < 3; ++i) {
        document.Edit().Type("x");
        recorder->WriteNow();
    }
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(document.GetText(), "xxx" + OnDisk);

    ASSERT_TRUE(blocker.remove());
    document.Edit().Type("y");
    recorder->WriteNow();
    Crash();
    std::string problem;
    const std::optional<Recovered> recovered = RecoverTheOne(OnDisk, problem);
    ASSERT_TRUE(recovered) << problem;
    EXPECT_EQ(RecoveredText(*recovered, OnDisk), "xxxy" + OnDisk);
    EXPECT_EQ(notices.size(), 1);
}

// Changes reach the disk a delay after the first of them, also while typing goes on.
TEST_F(RecoveryRecorderTest, SteadyTypingIsWrittenWithinTheDelay) {
    StartRecording();
    recorder->SetDelay(std::chrono::milliseconds(100));
    bool written = false;
    for (int i = 0; i < 100 && !written; ++i) {
        document.Edit().Type("a");
        QTest::qWait(20);
        written = !Journals().isEmpty();
    }
    EXPECT_TRUE(written);
}

} // namespace
