/*
 * Runs ExportCommand with its two questions scripted: AskChoice stands in for the export dialog
 * and ScriptedPrompt for the file dialog. Run takes the width, the Drag show flag and the rules,
 * asks both questions, then writes a file, which the tests read back from a temporary folder. What
 * does not fit comes back as leftOut, and a failed write comes out as an exception. ExportDialog
 * is tested apart, through its buttons and its width box.
 */
#include "export/ExportCommand.h"
#include "export/ExportDialog.h"
#include "model/LineListDocument.h"
#include "tests/support/SampleIdentity.h"
#include "tests/support/ScriptedPrompt.h"

#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The marker keeps a file that was never written apart from an empty one, and shows up in the
// failure message.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// One command lives through all the runs and remembers the last choice, so the steps depend on
// their order: each offered value checked here comes from the run before it.
TEST(ExportCommand, WritesTheChosenFormatUnderTheChosenNameWithItsExtension) {
    QTemporaryDir dir;
    QWidget parent;
    LineListDocument document;
    // The literal is split after \x03 because a hex escape takes every hex digit that follows, and
    // would swallow the 4.
    document.SetText("\x03"
                     "4,1art\r\n");
    const Identity identity = SampleIdentity();
    ScriptedPrompt prompt;
    ExportCommand command(document, identity, prompt, parent);
    std::optional<ExportChoice> answer;
    ExportChoice offered;
    // Captures by reference, so each step sets answer before Run and reads offered after it.
    command.AskChoice = [&](const ExportChoice& last) {
        offered = last;
        return answer;
    };

    answer = ExportChoice{ExportChoice::Format::Html, 1, false};
    prompt.answers = {{dir.filePath(QStringLiteral("shown")), 1}};
    command.Run(80, false, PreviewRules::Classic);
    ASSERT_EQ(prompt.lastFilters.size(), 1);
    EXPECT_EQ(prompt.lastFilters[0].pattern, "*.html");
    EXPECT_TRUE(Contents(dir.filePath(QStringLiteral("shown.html")))
                    .contains("&lt;Alpha&gt; </span><span style=\"color:#ff0000;"
                              "background-color:#000000\">art</span>"));

    // The last choice is offered again; Drag show's black on white is what is exported.
    answer = ExportChoice{ExportChoice::Format::Ansi, 1, true};
    // An extension in capitals counts as present: with a second one added, Contents would find no
    // drag.ANS.
    prompt.answers = {{dir.filePath(QStringLiteral("drag.ANS")), 1}};
    command.Run(80, true, PreviewRules::Classic);
    EXPECT_EQ(offered.format, ExportChoice::Format::Html);
    EXPECT_EQ(Contents(dir.filePath(QStringLiteral("drag.ANS"))),
              "\x1b[0;38;2;0;0;0;48;2;255;255;255mart\x1b[0m\n");

    // The preview's width is offered until the user picks one, and the picked one is used.
    EXPECT_EQ(offered.cols, 80);
    // The nick prefix takes 8 cells, so the line needs 88: it would wrap at 80 columns but stays
    // on one row at the picked 100.
    document.SetText(std::string(80, 'x') + "\r\n");
    answer = ExportChoice{ExportChoice::Format::Ansi, 1, false, 100};
    prompt.answers = {{dir.filePath(QStringLiteral("wide.ans")), 1}};
    command.Run(90, false, PreviewRules::Classic);
    EXPECT_EQ(offered.cols, 90);
    EXPECT_TRUE(Contents(dir.filePath(QStringLiteral("wide.ans")))
                    .contains("<Alpha> " + QByteArray(80, 'x')));
    answer = ExportChoice{ExportChoice::Format::Png, 2, false, 100};
    prompt.answers = {{dir.filePath(QStringLiteral("wide.png")), 1}};
    command.Run(80, false, PreviewRules::Classic);
    EXPECT_EQ(offered.cols, 100);
    // 100 columns at scale 2 are 200 times the cell width, so the remainder is 0 whatever the font
    // measures.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("wide.png"))).width() % 200, 0);

    // The name and folder of the document's file are suggested, with the export's extension.
    EXPECT_EQ(prompt.lastSuggested, "") << "a document without a file";
    command.DocumentFile = [] { return QStringLiteral("/home/a/art.col.mcp"); };
    answer = ExportChoice{ExportChoice::Format::Ansi, 1, false};
    prompt.answers = {{dir.filePath(QStringLiteral("named.ans")), 1}};
    command.Run(80, false, PreviewRules::Classic);
    // Only the last suffix is replaced: art.col.mcp becomes art.col.ans.
    EXPECT_EQ(prompt.lastSuggested, "/home/a/art.col.ans");

    // Cancelled at either question: nothing is written.
    answer.reset();
    command.Run(80, false, PreviewRules::Classic);
    answer = ExportChoice{};
    prompt.answers.clear();
    command.Run(80, false, PreviewRules::Classic);
    // The five are shown.html, drag.ANS, wide.ans, wide.png and named.ans.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

// The command tells what a file leaves out at a limit, for the window to say.
TEST(ExportCommand, SaysWhatAPictureCannotHold) {
    QTemporaryDir dir;
    QWidget parent;
    LineListDocument document;
    document.SetText(std::string(203082, 'x') + "\r\n");
    const Identity identity = SampleIdentity();
    ScriptedPrompt prompt;
    ExportCommand command(document, identity, prompt, parent);
    ExportChoice answer{ExportChoice::Format::Html, 1, true};
    command.AskChoice = [&](const ExportChoice&) { return answer; };
    prompt.answers = {{dir.filePath(QStringLiteral("long.html")), 1}};
    EXPECT_EQ(command.Run(80, false, PreviewRules::Classic).leftOut, "");
    answer.format = ExportChoice::Format::Png;
    prompt.answers = {{dir.filePath(QStringLiteral("long.png")), 1}};
    EXPECT_EQ(command.Run(80, false, PreviewRules::Classic).leftOut,
              "a picture holds at most 1,000,000 pixels a side and 134,217,728 in all, so it "
              "leaves out the columns after 125,000 of 203,082");
    // 1,000,000 pixels over 125,000 columns is 8 pixels a cell; all 203,082 columns would need
    // 1,624,656.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("long.png"))).width(), 1000000);
}

TEST(ExportCommand, AFailedWriteSaysWhichFileAndWhyAndLeavesNoFile) {
    QTemporaryDir dir;
    QWidget parent;
    LineListDocument document;
    const Identity identity = SampleIdentity();
    ScriptedPrompt prompt;
    ExportCommand command(document, identity, prompt, parent);
    command.AskChoice = [](const ExportChoice&) { return ExportChoice{}; };
    const QString name = dir.filePath(QStringLiteral("missing/x.png"));
    prompt.answers = {{name, 1}};
    try {
        command.Run(80, false, PreviewRules::Classic);
        // Without this a Run that returns normally would skip the handler and its check.
        ADD_FAILURE() << "the export did not fail";
    } catch (const std::exception& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "File not found: cannot create file " + name + ": no such folder");
    }
    // AllEntries lists folders too, so creating the missing folder would also fail here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The scale is for pictures alone, the width for the channel view alone.
TEST(ExportDialog, ShowsTheLastChoiceAndOffersWhatAppliesToIt) {
    ExportDialog dialog(ExportChoice{ExportChoice::Format::Ansi, 2, true, 96}, nullptr);
    EXPECT_TRUE(dialog.ansiButton->isChecked());
    EXPECT_TRUE(dialog.scale2Button->isChecked());
    EXPECT_TRUE(dialog.artButton->isChecked());
    EXPECT_EQ(dialog.widthBox->value(), 96);
    EXPECT_FALSE(dialog.scale1Button->isEnabled());
    EXPECT_FALSE(dialog.widthBox->isEnabled());
    dialog.pngButton->setChecked(true);
    EXPECT_TRUE(dialog.scale1Button->isEnabled());
    dialog.scale1Button->setChecked(true);
    dialog.channelButton->setChecked(true);
    EXPECT_TRUE(dialog.widthBox->isEnabled());
    // A spin box clamps to its maximum, so 5000 becomes the 1000 expected below.
    dialog.widthBox->setValue(5000);
    const ExportChoice choice = dialog.Choice();
    EXPECT_EQ(choice.format, ExportChoice::Format::Png);
    EXPECT_EQ(choice.scale, 1);
    EXPECT_FALSE(choice.bare);
    EXPECT_EQ(choice.cols, 1000);
}

} // namespace
