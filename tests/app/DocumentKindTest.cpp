// The document's kind in the window: shown beside the encoding, switched from the Edit menu,
// popup for new and opened documents, and followed by Show.
#include "app/DocumentKindChoice.h"
#include "app/FileLifeCycle.h"
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "app/PreviewNotice.h"
#include "app/Program.h"
#include "console/ColorConsole.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

struct KindProgram : ::testing::Test {
    KindProgram() { QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow")).clear(); }
    ~KindProgram() override {
        QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow")).clear();
    }

    // 216 lines, the tenth empty, with LF line ends, as art files come.
    QString WriteArt() {
        std::string text;
        for (int i = 1; i <= 216; ++i)
            text += (i == 10 ? std::string() : "row " + std::to_string(i)) + "\n";
        const QString path = dir.filePath(QStringLiteral("art.col"));
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    std::string Row(int row) const {
        std::string text = form.ColorConsole1->RowText(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    std::unique_ptr<Program> program = std::make_unique<Program>(
        messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString());
    TForm1& form = program->Form1();
};

} // namespace

TEST_F(KindProgram, TheEditMenuSwitchesTheKindAndShowFollowsIt) {
    EXPECT_EQ(form.Kind->Status()->text(), "Popup");
    EXPECT_TRUE(form.Edit1->actions().contains(form.Kind->Menu()->menuAction()));
    form.OpenFromOutside(WriteArt());
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Popup);
    form.Button4Click();
    EXPECT_TRUE(Row(8).ends_with("> row 9")) << Row(8);
    EXPECT_EQ(form.ColorConsole1->Rows(), 9);

    form.Kind->ArtAction()->trigger();
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Art);
    EXPECT_EQ(form.Kind->Status()->text(), "Art");
    form.Button4Click();
    const std::string nick = Row(9);
    EXPECT_TRUE(nick.starts_with('<') && nick.ends_with('>')) << nick;
    EXPECT_EQ(Row(10), nick + " row 11");
    EXPECT_EQ(Row(215), nick + " row 216");
    EXPECT_EQ(form.ColorConsole1->Rows(), 216);

    // Opening and New give a popup again, whatever the last document was.
    form.OpenFromOutside(WriteArt());
    EXPECT_EQ(form.Kind->Status()->text(), "Popup");
    form.Kind->ArtAction()->trigger();
    form.New1Click();
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Popup);
    EXPECT_TRUE(form.Kind->PopupAction()->isChecked());
}

// Lines a popup leaves out are offered as art, never made art by themselves: the notice above the
// preview after Show or after a converted save carries the switch and Dismiss.
TEST_F(KindProgram, ThePreviewNoticeOffersTheWholeFileAsArt) {
    form.OpenFromOutside(WriteArt());
    PreviewNotice& notice = *form.PreviewNotice1;
    form.Button4Click();
    EXPECT_TRUE(notice.Text().contains(QStringLiteral("leaves out 207 lines")))
        << notice.Text().toStdString();
    EXPECT_FALSE(notice.ActionButton->isHidden());
    EXPECT_EQ(notice.ActionButton->text(), "Show the whole file as art");
    notice.DismissButton->click();
    EXPECT_TRUE(notice.Text().isEmpty());
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Popup);

    prompt.answers = {{dir.filePath(QStringLiteral("art.mcp")), 0}};
    form.SaveAs1Click();
    EXPECT_TRUE(notice.Text().contains(QStringLiteral("saved without 207 lines")))
        << notice.Text().toStdString();
    notice.ActionButton->click();
    EXPECT_EQ(form.Document().Kind(), DocumentKind::Art);
    EXPECT_TRUE(notice.Text().isEmpty()) << notice.Text().toStdString();
    EXPECT_TRUE(Row(215).ends_with("> row 216")) << Row(215);

    // A popup without lines left out offers nothing.
    form.Kind->PopupAction()->trigger();
    form.Document().SetText("one\r\ntwo");
    form.Button4Click();
    EXPECT_TRUE(notice.Text().isEmpty());
}

// Art goes to a /play file whole and without a question: every line, the empty one as the mark of
// an empty row, and the document is then what its file holds.
TEST_F(KindProgram, SavingArtToAPlayFileAsksNothing) {
    form.OpenFromOutside(WriteArt());
    form.Kind->ArtAction()->trigger();
    prompt.answers = {{dir.filePath(QStringLiteral("art.mcp")), 0}};
    form.SaveAs1Click();
    EXPECT_TRUE(messages.questions.isEmpty()) << messages.questions.join('|').toStdString();
    EXPECT_FALSE(form.Files1->Modified());
    std::ifstream file(dir.filePath(QStringLiteral("art.mcp")).toStdString(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 216u);
    EXPECT_EQ(lines[9], "/say \x02\x02\r");
    EXPECT_EQ(lines[215], "/say row\xA0"
                          "216\r");
}

// A channel never shows an empty message: art reads CR CR LF as one line end where the popup the
// file opened as reads an empty line between two, and a raw save writes the file's bytes either
// way.
TEST_F(KindProgram, ArtReadsCrCrLfAsOneLineEnd) {
    std::string text;
    for (int i = 1; i <= 29; ++i)
        text += "row " + std::to_string(i) + "\r\r\n";
    const QString path = dir.filePath(QStringLiteral("crcrlf.txt"));
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    const auto contents = [&path] {
        std::ifstream file(path.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    form.OpenFromOutside(path);
    EXPECT_EQ(form.Document().LineCount(), 59);
    form.Kind->ArtAction()->trigger();
    EXPECT_EQ(form.Document().LineCount(), 30);
    EXPECT_FALSE(form.Files1->Modified());
    EXPECT_FALSE(form.windowTitle().startsWith('*')) << form.windowTitle().toStdString();
    EXPECT_FALSE(form.Memo1->Text().CanUndo()) << "no undo brings the popup's lines back";
    form.Button4Click();
    EXPECT_EQ(form.ColorConsole1->Rows(), 29);
    EXPECT_TRUE(Row(28).ends_with("> row 29")) << Row(28);
    form.Document().SetLine(0, "first");
    form.Save1Click();
    EXPECT_EQ(contents(), "first\r\r\n" + text.substr(text.find("row 2")));

    // After an edit the switch is one more step, which Undo takes back with the popup's lines.
    form.Kind->PopupAction()->trigger();
    EXPECT_EQ(form.Document().LineCount(), 59);
    EXPECT_EQ(form.Document().GetLine(1), "");
    EXPECT_FALSE(form.Files1->Modified());
    form.Save1Click();
    EXPECT_EQ(contents(), "first\r\r\n" + text.substr(text.find("row 2")));
    form.Document().Edit().Undo();
    EXPECT_EQ(form.Document().LineCount(), 30);
}
