#include "app/MainWindow.h"
#include "app/Program.h"
#include "files/FileTypeChooser.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

struct FileCommandsTest : ::testing::Test {
    QString In(const QString& name) const { return dir.filePath(name); }
    std::string Contents(const QString& name) const {
        std::ifstream in(name.toStdString(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    void Put(const QString& name, const std::string& bytes) const {
        std::ofstream(name.toStdString(), std::ios::binary) << bytes;
    }
    void Save(const QString& name, int filter) {
        prompt.answers = {{name, filter}};
        form.Button3->click();
    }
    void Open(const QString& name) {
        prompt.answers = {{name, 1}};
        form.Button2->click();
    }
    std::string Text() { return form.Document().GetText(); }

    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    Program program{messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
    TForm1& form = program.Form1();
    Tfiltype& chooser = program.filtype();
};

} // namespace

TEST_F(FileCommandsTest, SaveCompletesTheNameAndPicksTheFormat) {
    form.Document().SetText("Hi\r\nthere you");
    Save(In("party"), 2);
    EXPECT_EQ(Contents(In("party.mcl")), "/say Hi | /say there\xA0you");
    EXPECT_EQ(prompt.lastFilters, SaveFilters());
    Save(In("party"), 3);
    EXPECT_EQ(Contents(In("party.pcl")), "Hi | there\xA0you");
    Save(In("party"), 4);
    EXPECT_EQ(Contents(In("party.mcp")), "/say Hi\r\n/say there\xA0you\r\n");
    Save(In("party.html"), 1);
    EXPECT_EQ(Contents(In("party.html.col")), "Hi\r\nthere you");
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(FileCommandsTest, OpenReadsByTheNameAndLeavesTheEditorAloneOnCancel) {
    Put(In("a.mcl"), "/say A | /say B");
    Put(In("b.col"), "raw\rtext");
    form.Document().SetText("keep me");
    prompt.answers.clear();
    form.Button2->click();
    EXPECT_EQ(Text(), "keep me") << "cancelling the dialog loses nothing";
    EXPECT_EQ(prompt.lastSuffix, "col");
    EXPECT_EQ(prompt.lastFilters, OpenFilters());
    Open(In("a.mcl"));
    EXPECT_EQ(Text(), "A\r\nB\r\n\r\n");
    Open(In("b.col"));
    EXPECT_EQ(Text(), "raw\r\ntext");
}

TEST_F(FileCommandsTest, UnknownNamesGoThroughTheChooser) {
    form.Document().SetText("note");
    Save(In("notes.txt"), 5);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(program.State().FileDialogMode, "save");
    EXPECT_EQ(chooser.finame->text(), In("notes.txt"));
    EXPECT_FALSE(chooser.fipcl->isHidden());
    chooser.fipcl->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(Contents(In("notes.txt")), "note");
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(chooser.isEnabled());
    EXPECT_TRUE(chooser.isVisible()) << "answered, the chooser stays behind, disabled";

    // In open mode the pIRCh option is hidden, and a readable choice takes its place.
    form.Document().SetText("before");
    Open(In("notes.txt"));
    EXPECT_EQ(program.State().FileDialogMode, "open");
    EXPECT_TRUE(chooser.fipcl->isHidden());
    EXPECT_TRUE(chooser.ficol->isChecked());
    EXPECT_EQ(Text(), "before");
    chooser.ficancel->click();
    EXPECT_EQ(Text(), "before");
    EXPECT_TRUE(form.isEnabled());

    Open(In("notes.txt"));
    chooser.fimcl->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(Text(), "note\r\n\r\n") << "read as .mcl, text without a command comes back whole";
}

TEST_F(FileCommandsTest, CompletedNameThatExistsIsAskedAbout) {
    Put(In("party.mcl"), "old");
    form.Document().SetText("new");
    messages.confirmReply = false;
    Save(In("party"), 2);
    EXPECT_EQ(messages.questions.size(), 1);
    EXPECT_EQ(Contents(In("party.mcl")), "old");
    messages.confirmReply = true;
    Save(In("party"), 2);
    EXPECT_EQ(Contents(In("party.mcl")), "/say new");
}

TEST_F(FileCommandsTest, FailuresAreReportedAndLoseNothing) {
    form.Document().SetText("precious");
    Open(In("missing.mcl"));
    Open(In("missing.col"));
    EXPECT_EQ(messages.errors, QStringList({"Cannot open file " + In("missing.mcl"),
                                            "Cannot open file " + In("missing.col")}));
    EXPECT_EQ(Text(), "precious");

    messages.errors.clear();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mcl")));
    Save(In("folder.mcl"), 1);
    Put(In("file"), "a file");
    Save(In("file/x.mcp"), 1);
    Save(In("file/x.col"), 1);
    EXPECT_EQ(messages.errors, QStringList({"File access denied", "Invalid filename",
                                            "Cannot create file " + In("file/x.col")}));
    EXPECT_EQ(Contents(In("file")), "a file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"file"}))
        << "no partial file remains";
}

TEST_F(FileCommandsTest, FullDiskKeepsTheOldFile) {
    Put(In("big.mcp"), "old contents");
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::string(200, 'x') + "\r\n";
    form.Document().SetText(text);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    Save(In("big.mcp"), 1);
    Save(In("big.col"), 1);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(messages.errors, QStringList({"Disk full", "Disk full"}));
    EXPECT_EQ(Contents(In("big.mcp")), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"big.mcp"}))
        << "no partial file remains";
}

TEST_F(FileCommandsTest, FileWithTooManyPiecesSaysHowManyWereLeftOut) {
    std::string bytes;
    for (int i = 0; i < 103; ++i)
        bytes += "/say " + std::to_string(i) + "\r\n";
    Put(In("long.mcp"), bytes);
    Open(In("long.mcp"));
    ASSERT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.notices[0].contains("2 more")) << messages.notices[0].toStdString();
    EXPECT_EQ(form.Document().GetLine(100), "100");
}
