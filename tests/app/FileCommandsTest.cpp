/*
 * Drives New, Open, Save and Save As through the main window against real files in a temporary
 * directory, and compares the bytes on disk, the editor's text and the messages. Dialogs are
 * scripted: a name and filter are queued in prompt before the command is triggered, and messages
 * records errors, questions and notices. A name that does not settle the format leads to the
 * chooser, which keeps the main window disabled until its OK succeeds or it is cancelled. Steps
 * within a test share one program, so later ones build on the document, file name and messages
 * left by earlier ones.
 */
#include "app/MainWindow.h"
#include "app/Program.h"
#include "files/FileTypeChooser.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // The name is a full path as In returns it, not a bare file name; the same holds for Put, Save
    // and Open.
    std::string Contents(const QString& name) const { return FileContents(name.toStdString()); }
    void Put(const QString& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a command opens it.
        std::ofstream(name.toStdString(), std::ios::binary) << bytes;
    }
    // Save As, which asks for the name every time.
    void Save(const QString& name, int filter) {
        // The filter supplies the ending that a name lacks: 1 gives .col, 2 .mcl, 3 .pcl and 4
        // .mcp. A name with a known ending keeps it.
        prompt.answers = {{name, filter}};
        form.SaveAs1->trigger();
    }
    void Open(const QString& name) {
        // The filter is 1 for every open, so the format follows from the name or from the chooser.
        prompt.answers = {{name, 1}};
        form.Button2->click();
    }
    std::string Text() { return form.Document().GetText(); }

    // The order of these members matters: program is given messages, prompt and a path inside dir,
    // and form and chooser refer into program. Destruction runs the other way, so the program goes
    // before the things it was given and the directory goes last.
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
    // A space inside a line is written as the no-break space 0xA0, while the spaces around the
    // separator and after the command stay plain.
    EXPECT_EQ(Contents(In("party.mcl")), "/say Hi | /say there\xA0you");
    EXPECT_EQ(prompt.lastFilters, SaveFilters());
    Save(In("party"), 3);
    EXPECT_EQ(Contents(In("party.pcl")), "Hi | there\xA0you");
    Save(In("party"), 4);
    EXPECT_EQ(Contents(In("party.mcp")), "/say Hi\r\n/say there\xA0you\r\n");
    // The ending .html names no format, so filter 1 adds .col behind it instead of replacing it.
    Save(In("party.html"), 1);
    EXPECT_EQ(Contents(In("party.html.col")), "Hi\r\nthere you");
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(FileCommandsTest, OpenReadsByTheNameAndLeavesTheEditorAloneOnCancel) {
    Put(In("a.mcl"), "/say A | /say B");
    Put(In("b.col"), "raw\rtext");
    form.Document().SetText("keep me");
    // With no answer queued, the dialog counts as cancelled.
    prompt.answers.clear();
    form.Button2->click();
    EXPECT_EQ(Text(), "keep me") << "cancelling the dialog loses nothing";
    EXPECT_EQ(prompt.lastFilters, OpenFilters());
    Open(In("a.mcl"));
    // Reading .mcl puts two line breaks after the last piece, unlike .mcp, which puts one.
    EXPECT_EQ(Text(), "A\r\nB\r\n\r\n");
    Open(In("b.col"));
    EXPECT_EQ(Text(), "raw\r\ntext");
    // Text files hold art as it is: read raw without asking.
    Put(In("art.txt"), "/say art");
    Open(In("art.txt"));
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(Text(), "/say art");
    EXPECT_EQ(form.windowTitle(), "art.txt - Tintrow v.1.02");
    // Art is saved as a text file as it was opened; a popup's text file goes through the chooser.
    form.Document().SetKind(DocumentKind::Art);
    form.Document().SetText("art\n\nmore");
    Save(In("copy.txt"), 5);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(Contents(In("copy.txt")), "art\r\n\r\nmore");

    // A text file opened as a popup is text too: saved under its name or another .txt name, it
    // is written as it is, every line, without the chooser; after a popup format it is a popup.
    Put(In("pic.txt"), "top\r\n\r\nbottom");
    Open(In("pic.txt"));
    ASSERT_EQ(form.Document().Kind(), DocumentKind::Popup);
    form.Document().SetText("top\r\n\r\nnew bottom");
    Save(In("pic.txt"), 5);
    Save(In("pic2.txt"), 5);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(Contents(In("pic.txt")), "top\r\n\r\nnew bottom");
    EXPECT_EQ(Contents(In("pic2.txt")), "top\r\n\r\nnew bottom");
    Save(In("pic.col"), 1);
    Save(In("pic3.txt"), 5);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_FALSE(QFileInfo::exists(In("pic3.txt")));
    chooser.ficancel->click();
}

TEST_F(FileCommandsTest, UnknownNamesGoThroughTheChooser) {
    form.Document().SetText("note");
    // Filter 5 adds no ending here, and .log names no format, so the chooser has to ask.
    Save(In("notes.log"), 5);
    EXPECT_TRUE(chooser.isVisible());
    // While the chooser waits, the user cannot change the document that is about to be saved.
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(program.State().FileDialogMode, FileDialogMode::Save);
    EXPECT_EQ(chooser.finame->text(), In("notes.log"));
    EXPECT_FALSE(chooser.fipcl->isHidden());
    chooser.fipcl->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(Contents(In("notes.log")), "note");
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(chooser.isEnabled());
    EXPECT_FALSE(chooser.isVisible()) << "an answered chooser does not linger";

    // In open mode the pIRCh option is hidden, and a readable choice takes its place.
    form.Document().SetText("before");
    Open(In("notes.log"));
    EXPECT_EQ(program.State().FileDialogMode, FileDialogMode::Open);
    EXPECT_TRUE(chooser.fipcl->isHidden());
    // The save above left the pIRCh option checked; it is hidden now and cannot stay the choice,
    // so ficol takes over.
    EXPECT_TRUE(chooser.ficol->isChecked());
    EXPECT_EQ(Text(), "before");
    chooser.ficancel->click();
    EXPECT_EQ(Text(), "before");
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(chooser.isVisible());

    Open(In("notes.log"));
    chooser.fimcl->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(Text(), "note\r\n\r\n") << "read as .mcl, text without a command comes back whole";
}

TEST_F(FileCommandsTest, CompletedNameThatExistsIsAskedAbout) {
    Put(In("party.mcl"), "old");
    form.Document().SetText("new");
    messages.confirmReply = false;
    // The dialog was answered with "party" only, so the program itself has to ask before it
    // replaces party.mcl.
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

    // Each names the file and why it could not be created, after the words it always began with.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mcl")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.col")));
    Put(In("file"), "a file");
    // %1 stands for the full path. The popup formats put a phrase such as "File not found" before
    // the reason, and the raw .col format does not.
    const struct {
        const char* name;
        QString message;
    } cases[] = {
        {"folder.mcl", "File access denied: cannot create file %1: a folder has that name"},
        {"folder.col", "Cannot create file %1: a folder has that name"},
        {"file/x.mcp", "Invalid filename: cannot create file %1: a part of the path is a file, "
                       "not a folder"},
        {"file/x.col", "Cannot create file %1: a part of the path is a file, not a folder"},
        {"missing/x.pcl", "File not found: cannot create file %1: no such folder"},
        {"missing/x.col", "Cannot create file %1: no such folder"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the list has to hold exactly the one error of this save.
        messages.errors.clear();
        Save(In(c.name), 1);
        EXPECT_EQ(messages.errors, QStringList({c.message.arg(In(c.name))}));
    }
    EXPECT_EQ(Contents(In("file")), "a file");
    // The two folders are not listed under QDir::Files, so a file left behind by one of the failed
    // saves would show beside "file".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"file"}))
        << "no partial file remains";
}

TEST_F(FileCommandsTest, FullDiskKeepsTheOldFile) {
    Put(In("big.mcp"), "old contents");
    std::string text;
    // 100 lines of 200 letters and a break come to 20200 bytes, well over the limit of 4096 set
    // below.
    for (int i = 0; i < 100; ++i)
        text += std::string(200, 'x') + "\r\n";
    form.Document().SetText(text);

    // Writing past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error that the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    Save(In("big.mcp"), 1);
    Save(In("big.col"), 1);
    // The limit holds for the whole process, so it is put back before the test goes on.
    setrlimit(RLIMIT_FSIZE, &old);
    // A device that is always full, reached through a link, is written in place.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), In("full.col")));
    Save(In("full.col"), 1);

    const QString full = QStringLiteral("Disk full: %1 could not be written");
    EXPECT_EQ(messages.errors, QStringList({full.arg(In("big.mcp")), full.arg(In("big.col")),
                                            full.arg(In("full.col"))}));
    EXPECT_EQ(Contents(In("big.mcp")), "old contents");
    // QDir::System lists full.col, a link to a device and not to a regular file. The name big.col
    // has to be absent: it did not exist before, and the failed save may not leave it behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System),
              QStringList({"big.mcp", "full.col"}))
        << "no partial file remains";
}

// A one-line popup holds 101 lines; a /play file is opened whole, as art may need.
TEST_F(FileCommandsTest, FileWithTooManyPiecesSaysHowManyWereLeftOut) {
    // The pieces are numbered 0 to 102. The first 101 are kept, so the last line is "100" and the
    // notice speaks of 2 more.
    std::string bytes;
    for (int i = 0; i < 103; ++i)
        bytes += "/say " + std::to_string(i) + " | ";
    Put(In("long.mcl"), bytes);
    Open(In("long.mcl"));
    ASSERT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.notices[0].contains("2 more")) << messages.notices[0].toStdString();
    EXPECT_EQ(form.Document().GetLine(100), "100");
    // The same pieces, now one to a line, as a /play file has them.
    Put(In("long.mcp"), QByteArray::fromStdString(bytes).replace(" | ", "\r\n").toStdString());
    Open(In("long.mcp"));
    // This is still the notice from the .mcl file; opening the .mcp file adds none.
    EXPECT_EQ(messages.notices.size(), 1);
    EXPECT_EQ(form.Document().GetLine(102), "102");
}

TEST_F(FileCommandsTest, TheFileNameNotItsFolderDecidesTheFormat) {
    form.Document().SetText("a b");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d.mcp")));
    Save(In("d.mcp/report.col"), 1);
    EXPECT_EQ(Contents(In("d.mcp/report.col")), "a b");
    Save(In("x.mcp.col"), 1);
    EXPECT_EQ(Contents(In("x.mcp.col")), "a b");
    // The ending is recognised in capitals too, and the file keeps its name as given.
    Save(In("UPPER.MCL"), 1);
    EXPECT_EQ(Contents(In("UPPER.MCL")), "/say a\xA0"
                                         "b");
    Open(In("UPPER.MCL"));
    EXPECT_FALSE(chooser.isVisible());
    // Opening does not turn 0xA0 back into a plain space, so the text differs here from the "a b"
    // that was saved.
    EXPECT_EQ(Text(), "a\xA0"
                      "b\r\n\r\n");
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(FileCommandsTest, ConvertedSavesSayWhatTheyLeaveOutAndMayBeDeclined) {
    form.Document().SetText("one\r\n\r\nthree");
    const QString question = "2 lines will not be written: a popup ends at its first empty line, "
                             "line 2.\n\nSave anyway?";
    messages.confirmReply = false;
    Save(In("party"), 2);
    EXPECT_EQ(messages.questions, QStringList({question}));
    EXPECT_FALSE(QFileInfo::exists(In("party.mcl")));
    messages.confirmReply = true;
    Save(In("party"), 4);
    EXPECT_EQ(Contents(In("party.mcp")), "/say one\r\n");

    // Declined in the chooser, the chooser stays for another format.
    messages.questions.clear();
    messages.confirmReply = false;
    Save(In("party.txt"), 5);
    chooser.fipcl->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(messages.questions, QStringList({question}));
    EXPECT_FALSE(QFileInfo::exists(In("party.txt")));
    // Saying no returns to the chooser and not to the main window, so the same save can go on in
    // another format.
    EXPECT_TRUE(chooser.isEnabled());
    EXPECT_FALSE(form.isEnabled());
    chooser.fitxt->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(Contents(In("party.txt")), "one\r\n\r\nthree") << "a raw save keeps every line";
    EXPECT_TRUE(form.isEnabled());

    // Raw files have no such limit, and lines that carry nothing are not counted.
    messages.questions.clear();
    form.Document().SetText("one\r\ntwo\r\n\r\n\r\n");
    Save(In("party"), 2);
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(Contents(In("party.mcl")), "/say one | /say two");
}

TEST_F(FileCommandsTest, RawOpenThenSaveGivesBackTheSameBytes) {
    // The empty string at the end is filled by the loop below with the byte values from 0 to 255.
    std::vector<std::string> files = {"lf\nonly\n",        "cr\ronly\r",        "crlf\r\nonly\r\n",
                                      "mixed\nlf\r\ncr\r", "a\r\r\nb\n\rc\n\n", "no break at all",
                                      std::string()};
    // Every byte survives, CR and LF included, whatever they stand next to.
    for (int c = 0; c < 256; ++c)
        files.back() += static_cast<char>(c);
    // Appends a line feed and a second copy, which makes 513 bytes in which 255 is followed by LF
    // and that LF by 0.
    files.back() += "\n" + files.back();
    for (const std::string& bytes : files) {
        Put(In("file.col"), bytes);
        Open(In("file.col"));
        // Nothing is edited between opening and saving, so even mixed line ends have to come back
        // as they were, although the editor's text shows them all as CR LF.
        Save(In("file.col"), 1);
        EXPECT_EQ(Contents(In("file.col")), bytes);
    }
    Put(In("lf.col"), "a\nb\n");
    Open(In("lf.col"));
    // Text() returns CR LF line ends, yet the file is written with LF, the style it was opened
    // with.
    form.Document().SetText(Text() + "added");
    Save(In("lf.col"), 1);
    EXPECT_EQ(Contents(In("lf.col")), "a\nb\nadded") << "edited, the file keeps its style";

    Open(In("lf.col"));
    // New has to forget the LF style of the file just opened; otherwise new.col would be written
    // with LF.
    form.New1->trigger();
    form.Document().SetText("new\r\ndocument");
    Save(In("new.col"), 1);
    EXPECT_EQ(Contents(In("new.col")), "new\r\ndocument");

    // Opened first so that its LF style would show in from-mcl.col if opening a converted file did
    // not drop it.
    Open(In("lf.col"));
    Put(In("x.mcl"), "/say a | /say b");
    Open(In("x.mcl"));
    Save(In("from-mcl.col"), 1);
    EXPECT_EQ(Contents(In("from-mcl.col")), "a\r\nb\r\n\r\n");
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(FileCommandsTest, AReadErrorIsReportedAndTheEditorKeepsItsText) {
    form.Document().SetText("precious");
    // A process's memory cannot be read from address 0, though it opens.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // Reading raw and reading as .mcl are both tried, since each has to report the error and keep
    // the text.
    for (QRadioButton* format : {chooser.ficol, chooser.fimcl}) {
        messages.errors.clear();
        // The name "mem" has no ending, so the chooser comes first and the file is read on its OK.
        Open(unreadable);
        format->setChecked(true);
        chooser.fiOK->click();
        EXPECT_EQ(messages.errors, QStringList({"Cannot read file " + unreadable}));
        EXPECT_EQ(Text(), "precious");
        EXPECT_TRUE(chooser.isEnabled()) << "a failing OK keeps the chooser";
        EXPECT_FALSE(form.isEnabled());
        // Cancel enables the main window again, which the next round needs for its Open.
        chooser.ficancel->click();
    }
}

TEST_F(FileCommandsTest, ChooserOkForEveryChoiceInBothModes) {
    const struct {
        QRadioButton* choice;
        std::string saved;
        // What the choice makes of the line in popup.log: a raw choice keeps the line as it is,
        // the others split it and drop the commands. The entry for fipcl is empty because open
        // mode does not offer that choice.
        std::string opened;
    } cases[] = {
        {chooser.ficol, "a b\r\nc  d", "/say a b | /say c  d"},
        {chooser.fitxt, "a b\r\nc  d", "/say a b | /say c  d"},
        {chooser.fimcl,
         "/say a\xA0"
         "b | /say c\xA0\xA0"
         "d",
         "a b\r\nc  d\r\n\r\n"},
        {chooser.fimcp,
         "/say a\xA0"
         "b\r\n/say c\xA0\xA0"
         "d\r\n",
         "a b\r\nc  d\r\n"},
        {chooser.fipcl,
         "a\xA0"
         "b | c\xA0\xA0"
         "d",
         {}},
    };
    for (const auto& c : cases) {
        // A new popup each time: one that has a text file of its own is saved as text.
        form.New1->trigger();
        form.Document().SetText("a b\r\nc  d");
        const QString name = In(c.choice->objectName() + ".txt");
        Save(name, 5);
        ASSERT_TRUE(chooser.isEnabled());
        c.choice->setChecked(true);
        chooser.fiOK->click();
        EXPECT_EQ(Contents(name), c.saved) << c.choice->objectName().toStdString();
        EXPECT_TRUE(form.isEnabled());
        EXPECT_FALSE(chooser.isEnabled());
    }
    // A .txt file would be opened raw without asking; .log brings up the chooser.
    Put(In("popup.log"), "/say a b | /say c  d");
    for (const auto& c : cases) {
        if (c.choice == chooser.fipcl)
            continue;
        form.Document().SetText("before");
        Open(In("popup.log"));
        ASSERT_TRUE(chooser.isEnabled());
        c.choice->setChecked(true);
        chooser.fiOK->click();
        EXPECT_EQ(Text(), c.opened) << c.choice->objectName().toStdString();
        EXPECT_TRUE(form.isEnabled());
        EXPECT_FALSE(chooser.isEnabled());
    }

    // A failing OK keeps the chooser open and the main window disabled, to try again.
    Put(In("file"), "a file");
    // The plain file stands where the path needs a folder, so the chooser's OK has to fail.
    Save(In("file/notes.txt"), 5);
    chooser.ficol->setChecked(true);
    chooser.fiOK->click();
    EXPECT_EQ(messages.errors, QStringList({"Cannot create file " + In("file/notes.txt") +
                                            ": a part of the path is a file, not a folder"}));
    EXPECT_TRUE(chooser.isEnabled());
    EXPECT_FALSE(form.isEnabled());
    chooser.ficancel->click();
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(FileCommandsTest, SaveAsksOnlyUntilTheDocumentHasANameAndFormat) {
    form.Document().SetText("first");
    prompt.answers = {{In("a.mcl"), 1}};
    form.Button3->click();
    // An answer is used up when the dialog asks, so an empty list shows that it did ask.
    EXPECT_TRUE(prompt.answers.isEmpty()) << "a new document is asked for its name";
    EXPECT_EQ(Contents(In("a.mcl")), "/say first");

    form.Document().SetText("second");
    // No answer is queued any more: had Save asked again, that would count as a cancel and the
    // file would still say "first".
    form.Button3->click();
    EXPECT_EQ(Contents(In("a.mcl")), "/say second") << "then kept, with its format";

    Save(In("b.col"), 1);
    form.Document().SetText("third");
    form.Save1->trigger();
    EXPECT_EQ(Contents(In("b.col")), "third") << "Save As names the document anew";

    // A name the chooser gave a format to is kept too.
    Put(In("c.log"), "x");
    // The ending .log leads to the chooser, whose answer has to stay with the name, so that the
    // save below does not ask again.
    Open(In("c.log"));
    chooser.fitxt->setChecked(true);
    chooser.fiOK->click();
    form.Document().SetText("y");
    form.Button3->click();
    EXPECT_EQ(Contents(In("c.log")), "y");

    form.New1->trigger();
    // The dialog that Save now opens is cancelled, so c.log keeps its "y"; a document still tied
    // to that file would have overwritten it.
    prompt.answers = {};
    form.Button3->click();
    EXPECT_FALSE(QFileInfo::exists(In("c.log.col"))) << "New forgets the file";
    EXPECT_EQ(Contents(In("c.log")), "y");
}
