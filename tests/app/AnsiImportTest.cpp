// File > Import ANSI art: the dialog, and the art as a new document in the Draw view.
#include "ansi/Sauce.h"
#include "app/AnsiImportDialog.h"
#include "app/FileLifeCycle.h"
#include "app/PreviewNotice.h"
#include "tests/support/FreshProgram.h"
#include "tools/IrcLineRoom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Puts a record behind the art that asks for a screen of 300 columns and, with flag 1, for bright
// backgrounds. Both show up in the dialog's description.
std::string WithRecord(const std::string& art) {
    SauceRecord record;
    record.title = "Harbour";
    record.author = "artist";
    record.group = "crew";
    record.tinfo1 = 300;
    record.flags = 1;
    record.comments = {"drawn at night"};
    return art + SauceBytes(record, art.size());
}

// Binary mode keeps the art's line ends and control bytes as given. The stream is a temporary, so
// the file is closed and complete when the statement ends.
void Write(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

QPushButton* ImportButton(AnsiImportDialog& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("AnsiImportButton"));
}

} // namespace

TEST(AnsiImportDialog, ShowsTheRecordAndImportsOnlyAFileThatIsThere) {
    QTemporaryDir dir;
    const QString art = dir.filePath(QStringLiteral("harbour.ans"));
    Write(art, WithRecord("x"));
    AnsiImportDialog dialog(nullptr);
    EXPECT_FALSE(ImportButton(dialog)->isEnabled());
    dialog.SetFile(dir.filePath(QStringLiteral("missing.ans")));
    EXPECT_FALSE(ImportButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.Description(), "No such file.");
    dialog.SetFile(art);
    EXPECT_TRUE(ImportButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.Description(),
              "Title: Harbour\nAuthor: artist\nGroup: crew\nScreen: 300 columns, bright "
              "backgrounds (iCE colours)\nComment: drawn at night");
    // The file changes under the same path. The empty path in between makes the second SetFile a
    // real change, so the description has to come from the new contents.
    Write(art, "no record");
    dialog.SetFile(QString());
    dialog.SetFile(art);
    EXPECT_EQ(dialog.Description(), "None: the art is played on a screen of 80 columns.");
}

// The art opens as a new document in the Draw view; with Fit, each line fits one IRC message and
// the line that had to lose cells is named.
TEST(AnsiImportCommand, TheArtOpensInTheDrawViewFittedWhenAsked) {
    FreshProgram fresh;
    TForm1& form = fresh.form;
    const QString path = fresh.dir.filePath(QStringLiteral("wide.ans"));
    // The first line is short and coloured, bright yellow on blue. The second has 300 full blocks,
    // just the width the record asks for, but 900 bytes once each block takes three in UTF-8, far
    // more than one IRC message holds.
    Write(path, WithRecord("\x1b[1;33;44mhi\x1b[0m\r\n" + std::string(300, '\xDB')));
    auto* import = form.findChild<QAction*>(QStringLiteral("ImportAnsiArt1"));
    ASSERT_NE(import, nullptr);

    for (const bool fit : {false, true}) {
        SCOPED_TRACE(fit);
        // Queued before the command is triggered, because the trigger does not return until the
        // modal dialog closes. The timer fires inside the dialog's own event loop, fills it in and
        // presses Import.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<AnsiImportDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SetFile(path);
            dialog->findChild<QCheckBox*>(QStringLiteral("AnsiFit"))->setChecked(fit);
            ImportButton(*dialog)->click();
        });
        // The second round starts with the art of the first still open, and a question about
        // saving must not hold it up.
        form.Files1->AskUnsaved = [](const QString&) { return UserMessages::SaveAnswer::Discard; };
        import->trigger();
        EXPECT_EQ(form.Document().Kind(), DocumentKind::Art);
        EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
        EXPECT_TRUE(form.DrawView1->isChecked());
        ASSERT_EQ(form.Document().LineCount(), 2);
        // Colour 8 on 2 is yellow on blue in IRC's numbering. The literal is split because the
        // digit 8 would otherwise be read as part of the hex escape.
        EXPECT_EQ(form.Document().GetLine(0), "\x03"
                                              "8,2hi");
        const std::size_t room = static_cast<std::size_t>(IrcLineRoom("XXXXXX", "#tintrow"));
        // Expected to be false without Fit and true with it, so both outcomes are pinned by one
        // comparison.
        EXPECT_EQ(form.Document().GetLine(1).size() <= room, fit);
        EXPECT_EQ(form.PreviewNotice1->Text(), fit ? "Line 2 was cut to fit one IRC message." : "");
    }
}
