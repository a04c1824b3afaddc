// The widget-free Open and Save commands, on windows that a test answers.
#include "files/FileCommands.h"
#include "ansi/Sauce.h"
#include "files/FileCommandWindows.h"
#include "files/FileNames.h"
#include "model/LineListDocument.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestText.h"

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Windows whose user stops every long piece of work at its first step, unless told not to.
class StoppingWindows final : public FileCommandWindows {
public:
    void OfferPirch(bool) override {}
    void OpenChooser(const QString&) override {}
    QString ChooserName() const override { return {}; }
    void CloseChooser() override {}
    void FocusEditor() override {}
    // Runs the work at once on the calling thread and turns its outcome into the result: false
    // when it ended by throwing WorkStopped, true when it returned normally. Another exception
    // passes through to the test.
    bool RunLong(const QString& label, const LongWorkBody& work) override {
        labels << label;
        WorkProgress progress;
        // The stop is requested before the work starts, so the first point at which the work heeds
        // it ends the work, with no dependence on timing.
        if (stops)
            progress.Stop();
        try {
            work(progress);
        } catch (const WorkStopped&) {
            return false;
        }
        return true;
    }
    // Labels pile up in call order, so comparing the whole list also checks how many long runs
    // were started.
    QStringList labels;
    bool stops = true;
};

// The commands over a document of art, on windows whose user stops every long piece of work
// unless told not to.
struct Commands {
    // The text has an empty middle line, so a later comparison also notices a lost blank line. The
    // callback captures this, so the struct must stay where it was built.
    Commands() {
        document.SetText("a\r\n\r\nb");
        document.SetKind(DocumentKind::Art);
        commands.OnFileDone = [this](const QString&, const LinesLeftOut&) { done = true; };
    }
    // The members down to windows must stay declared before commands, which is built from them:
    // members are initialised in declaration order and destroyed in reverse.
    LineListDocument document;
    PopupArrays arrays;
    LineBreaks breaks;
    FileDialogMode mode = FileDialogMode::Save;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    StoppingWindows windows;
    FileCommands commands{document, arrays, breaks, mode, messages, prompt, windows};
    bool done = false;
};

} // namespace

// The target already holds a file, so the test can tell an untouched file from one that was
// truncated, replaced or removed when the save stopped.
TEST(FileCommands, AStoppedSaveWritesNothingAndLeavesTheDocumentUnsaved) {
    const struct {
        const char* name;
        int filter;
    } cases[] = {{"art.col", 1}, {"art.mcp", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // it, so the old contents are on disk before the save begins.
        std::ofstream(path.toStdString(), std::ios::binary) << "old contents";
        Commands stopped;
        stopped.prompt.answers = {{path, c.filter}};
        stopped.commands.SaveAs();
        EXPECT_FALSE(stopped.done);
        EXPECT_TRUE(stopped.commands.FileName().isEmpty());
        EXPECT_EQ(stopped.windows.labels, QStringList({"Saving..."}));
        // The notice gives the file's name without its folder, and comparing the whole list shows
        // that it is raised once.
        EXPECT_EQ(stopped.messages.notices,
                  QStringList({QStringLiteral("Save was stopped: nothing was written to %1.")
                                   .arg(QString::fromLatin1(c.name))}));
        EXPECT_EQ(FileContents(path.toStdString()), "old contents");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({c.name}))
            << "no partial file remains";
    }
}

// The file's text differs from the document's, so even a partly loaded file would show in the
// comparison of the text.
TEST(FileCommands, AStoppedOpenLeavesTheDocumentAsItWas) {
    for (const char* name : {"art.txt", "art.mcp"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString(), std::ios::binary) << "/say other\r\n";
        Commands stopped;
        stopped.commands.OpenNamed(path);
        EXPECT_FALSE(stopped.done);
        EXPECT_TRUE(stopped.commands.FileName().isEmpty());
        EXPECT_EQ(stopped.windows.labels, QStringList({QStringLiteral("Opening %1...").arg(name)}));
        EXPECT_EQ(stopped.document.GetText(), "a\r\n\r\nb");
        EXPECT_EQ(stopped.document.Kind(), DocumentKind::Art);
        // Unlike a stopped save, a stopped open ends without a notice.
        EXPECT_TRUE(stopped.messages.notices.isEmpty());
    }
}

// A file named relative to the folder the program started in is the file a later Save As
// offers, wherever the dialog's own folder is.
TEST(FileCommands, ANameGivenRelativelyIsKeptAsTheFileItNamed) {
    QTemporaryDir dir;
    std::ofstream(dir.filePath(QStringLiteral("short.txt")).toStdString()) << "art";
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the open,
    // before other tests run and before the temporary folder is removed.
    QDir::setCurrent(dir.path());
    Commands user;
    user.windows.stops = false;
    user.commands.OpenNamed(QStringLiteral("short.txt"));
    QDir::setCurrent(before);
    EXPECT_EQ(user.document.GetText(), "art");
    EXPECT_EQ(user.commands.FileName(), dir.filePath(QStringLiteral("short.txt")));
    // With the old folder current again, a name kept as "short.txt" would no longer lead to the
    // opened file, so the suggestion has to be the full path.
    user.commands.SaveAs();
    EXPECT_EQ(user.prompt.lastSuggested, dir.filePath(QStringLiteral("short.txt")));
}

// ANSI art opens as UTF-8 art under the rules in use, and saved as .ans it keeps its record and
// reads back as the same lines.
TEST(FileCommands, AnsiArtOpensAsArtAndSavesBackWithItsRecord) {
    QTemporaryDir dir;
    // Bold yellow on blue becomes colours 8,2, the bytes DF and DC become the half blocks ▀ and ▄,
    // and the reset becomes 15,1.
    const std::string art = "\x1b[1;33;44m\xDF\xDC\x1b[0m ok";
    SauceRecord record;
    record.title = "Harbour";
    record.author = "artist";
    record.comments = {"kept"};
    std::ofstream(dir.filePath(QStringLiteral("in.ANS")).toStdString(), std::ios::binary)
        << art + SauceBytes(record, art.size());
    Commands user;
    user.windows.stops = false;
    user.commands.RulesForArt = [] { return PreviewRules::Modern; };
    user.commands.OpenNamed(dir.filePath(QStringLiteral("in.ANS")));
    // The literal is broken after \x03 because a hex escape takes in each hex digit that follows,
    // so "\x038" would not be the byte 3 and then an 8.
    EXPECT_EQ(user.document.GetText(), "\x03"
                                       "8,2▀▄\x03"
                                       "15,1 ok");
    EXPECT_EQ(user.document.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(user.document.Kind(), DocumentKind::Art);
    EXPECT_TRUE(user.done);

    const QString saved = dir.filePath(QStringLiteral("out.ans"));
    user.prompt.answers = {{saved, 1}};
    user.commands.SaveAs();
    EXPECT_EQ(user.commands.FileName(), saved);
    const std::string bytes = FileContents(saved.toStdString());
    const SaucedFile file = SplitSauce(bytes);
    // This has to be an ASSERT, since the next lines dereference the optional.
    ASSERT_TRUE(file.sauce);
    EXPECT_EQ(file.sauce->title, "Harbour");
    EXPECT_EQ(file.sauce->comments, std::vector<std::string>{"kept"});

    // A second set of commands with its own document reads the file, so the equal text can come
    // from the saved bytes alone.
    Commands again;
    again.windows.stops = false;
    again.commands.RulesForArt = [] { return PreviewRules::Modern; };
    again.commands.OpenNamed(saved);
    EXPECT_EQ(again.document.GetText(), user.document.GetText());
    EXPECT_TRUE(again.messages.notices.isEmpty());
}
