// A UTF-8 document in the program: the editor steps over characters, the window shows and
// switches the encoding, pasting follows the document's encoding, the character map offers the art
// characters, and the preview fills block cells edge to edge.
#include "app/DocumentEncoding.h"
#include "app/MainWindow.h"
#include "app/PopupEditor.h"
#include "app/Program.h"
#include "console/ColorConsole.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEditor.h"
#include "tools/CharacterMap.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::string Block = "\xE2\x96\x88";

struct Utf8Program : ::testing::Test {
    Utf8Program() { QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow")).clear(); }
    ~Utf8Program() override {
        QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow")).clear();
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    std::unique_ptr<Program> program = std::make_unique<Program>(
        messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString());
    TForm1& form = program->Form1();
    PopupEditor& editor = *form.Memo1;
};

} // namespace

TEST(Utf8Editor, TheCaretStepsOverACharacterAsOneAndDeletesItWhole) {
    TestEditor editor("a" + Block + "b\r\n" + Block + Block + Block, 1);
    editor.document.SetEncoding(TextEncoding::Utf8);
    QTest::keyClick(&editor.widget, Qt::Key_Right);
    EXPECT_EQ(editor.document.GetCaret(), 4);
    QTest::keyClick(&editor.widget, Qt::Key_Left);
    EXPECT_EQ(editor.document.GetCaret(), 1);
    // Down keeps the cell, not the byte: the second cell of the next line.
    QTest::keyClick(&editor.widget, Qt::Key_Right);
    QTest::keyClick(&editor.widget, Qt::Key_Down);
    EXPECT_EQ(editor.widget.Caret(), (TextPosition{1, 6}));
    QTest::keyClick(&editor.widget, Qt::Key_Backspace);
    EXPECT_EQ(editor.document.GetLine(1), Block + Block);
    QTest::keyClick(&editor.widget, Qt::Key_Delete);
    EXPECT_EQ(editor.document.GetLine(1), Block);
    // A position inside a character is never taken.
    editor.document.SetCaret(2);
    EXPECT_EQ(editor.document.GetCaret(), 1);
}

TEST(Utf8Editor, SwitchingTheEncodingReadsTheSameBytesTheOtherWay) {
    const std::string text = "x" + Block +
                             "\xE9\r\n\x03"
                             "4" +
                             Block;
    TestEditor editor(text, 0);
    for (const TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Utf8}) {
        editor.document.SetEncoding(e);
        EXPECT_EQ(editor.document.GetText(), text);
    }
    editor.widget.selectAll();
    editor.widget.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x\u2588\uFFFD\n\u00034\u2588"));
}

TEST_F(Utf8Program, PastingFollowsTheDocumentsEncodingAndTheHintComesOnce) {
    QApplication::clipboard()->setText(QStringLiteral("\u2588\u2593 ok"));
    form.Document().SetEncoding(TextEncoding::Windows1252);
    editor.paste();
    editor.paste();
    EXPECT_EQ(form.Document().GetText(), "?? ok?? ok");
    ASSERT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.notices[0].contains(QStringLiteral("UTF-8")));

    form.Encoding->Choose(TextEncoding::Utf8);
    form.Document().SetText("");
    editor.paste();
    EXPECT_EQ(form.Document().GetText(), Block + "\xE2\x96\x93 ok");
    EXPECT_EQ(messages.notices.size(), 1);
}

TEST_F(Utf8Program, TheWindowShowsTheEncodingOpeningFindsAndTheChoiceIsKeptForNewDocuments) {
    EXPECT_EQ(form.Encoding->Status()->text(), "Windows-1252");
    const QString path = dir.filePath(QStringLiteral("art.col"));
    std::ofstream(path.toStdString(), std::ios::binary) << "\x03"
                                                           "4"
                                                        << Block << "\r\n";
    form.OpenFromOutside(path);
    EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(form.Encoding->Status()->text(), "UTF-8");
    EXPECT_TRUE(form.Encoding->Utf8Action()->isChecked());
    // Opening decides nothing for new documents; the user's choice does.
    EXPECT_EQ(DocumentEncoding::ForNewDocuments(), TextEncoding::Windows1252);
    form.Encoding->Windows1252Action()->trigger();
    EXPECT_EQ(form.Encoding->Status()->text(), "Windows-1252");
    form.Encoding->Utf8Action()->trigger();
    form.New1Click();
    EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);

    // Bytes that are not UTF-8 are flagged, never changed.
    form.Document().SetText("ok \xE9");
    EXPECT_TRUE(form.Encoding->Status()->text().startsWith(QStringLiteral("UTF-8 ")));
    EXPECT_TRUE(form.Encoding->Status()->toolTip().contains(QStringLiteral("Line 1")));
    EXPECT_EQ(form.Document().GetText(), "ok \xE9");

    // A UTF-8 file with one sequence cut short opens as UTF-8, flagged, whatever came before.
    std::string art;
    for (int i = 0; i < 40; ++i)
        art += Block;
    art += "\r\ncut \xE2\x96\r\n";
    std::ofstream(path.toStdString(), std::ios::binary) << art;
    for (const TextEncoding before : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
        form.Encoding->Choose(before);
        form.New1Click();
        form.OpenFromOutside(path);
        EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
        EXPECT_EQ(form.Document().GetText(), art);
        EXPECT_TRUE(form.Encoding->Status()->toolTip().contains(QStringLiteral("Line 2")));
    }
}

// Converting keeps what every character looks like: the letters and signs beyond ASCII take
// their UTF-8 bytes, the codes and the rest stay, the byte that Windows-1252 leaves undefined shows
// as the same mark, and one Undo gives back the old bytes.
TEST_F(Utf8Program, ConvertingToUtf8KeepsEveryCharacterAsOneUndoStep) {
    const std::string old = "\x03"
                            "4caf\xE9 \xB1\x81\r\nplain\r\n\x80 \xBB";
    form.Encoding->Choose(TextEncoding::Windows1252);
    form.Document().SetText(old);
    EXPECT_TRUE(form.Encoding->ConvertAction()->isEnabled());
    form.Encoding->ConvertAction()->trigger();
    EXPECT_EQ(form.Document().Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(form.Document().GetText(), "\x03"
                                         "4caf\xC3\xA9 \xC2\xB1\xC2\x81\r\nplain\r\n"
                                         "\xE2\x82\xAC \xC2\xBB");
    EXPECT_EQ(form.Encoding->Status()->text(), "UTF-8");
    EXPECT_FALSE(form.Encoding->ConvertAction()->isEnabled());
    form.Document().Edit().Undo();
    EXPECT_EQ(form.Document().GetText(), old);
}

TEST_F(Utf8Program, TheCharacterMapsArtPageInsertsWholeCharacters) {
    TForm4& map = program->Form4();
    form.Button10Click();
    EXPECT_FALSE(map.PageSwitch->isEnabled());
    form.Encoding->Choose(TextEncoding::Utf8);
    ASSERT_TRUE(map.PageSwitch->isEnabled());
    map.PageSwitch->click();
    ASSERT_TRUE(map.ShowsArtPage());
    const auto& art = TForm4::ArtCharacters();
    const auto full =
        static_cast<std::size_t>(std::find(art.begin(), art.end(), U'\u2588') - art.begin());
    map.ArtButton(full)->click();
    EXPECT_EQ(form.Document().GetText(), Block);
    EXPECT_EQ(map.Memo1->document()->findBlockByNumber(1).text(), " U+2588");
    // The classic page gives a UTF-8 document the character of the byte.
    map.InsertCharacter(0xE9);
    EXPECT_EQ(form.Document().GetText(), Block + "\xC3\xA9");
    map.Button225->click();
    map.Button225->click();
    EXPECT_EQ(form.Document().GetText(), "");
    // Back in the classic encoding the art page goes.
    form.Encoding->Choose(TextEncoding::Windows1252);
    EXPECT_FALSE(map.ShowsArtPage());
}

// Two rows of red blocks: every pixel of their cells is red, the seam between the rows included.
TEST_F(Utf8Program, ThePreviewFillsBlockCellsEdgeToEdge) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Encoding->Choose(TextEncoding::Utf8);
    // Red on black: a seam would show black.
    std::string row = "\x03"
                      "4,1";
    for (int i = 0; i < 6; ++i)
        row += Block;
    form.Document().SetText(row + "\r\n" + row);
    form.Button4Click();
    QCoreApplication::processEvents();
    TColorConsole& console = *form.ColorConsole1;
    ASSERT_EQ(console.CharAt(12, 0), U'\u2588');
    const QImage image = console.viewport()->grab().toImage();
    const int w = console.CellWidth();
    const int h = console.CellHeight();
    // The nick takes the first cells; the blocks follow it.
    int first = 0;
    while (first < console.Cols() && console.CharAt(first, 0) != U'\u2588')
        ++first;
    const QRect blocks((first - console.ViewCol()) * w, 0, 6 * w, 2 * h);
    int notRed = 0;
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x)
            notRed += image.pixelColor(x, y) != QColor(255, 0, 0);
    EXPECT_EQ(notRed, 0);
}
