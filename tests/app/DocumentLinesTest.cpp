/*
 * Checks that a document keeps its text as bytes in lines: what goes in through SetText, SetLine,
 * AddLine, the clipboard or the keyboard is read back with GetText and GetLine, and a lone LF or
 * CR comes back as CR LF. Each test builds its own TestEditor, whose document and widget share one
 * text, so a change made through the widget is read from the document. Caret positions are offsets
 * into that CR LF text.
 */
#include "model/PopupArrays.h"
#include "tests/support/TestEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

TEST(DocumentLines, EveryByteSurvivesTheEditor) {
    TestEditor editor;
    std::string line;
    for (int b = 0; b < 256; ++b) {
        // CR and LF would split the line, so the other 254 byte values make up the one line that
        // is compared.
        if (b != '\r' && b != '\n')
            line.push_back(static_cast<char>(b));
    }
    editor.document.SetText(line + "\r\n" + line);
    EXPECT_EQ(editor.document.GetLine(0), line);
    EXPECT_EQ(editor.document.GetText(), line + "\r\n" + line);
    editor.document.SetLine(1, "\xA0\x02\x03\x1F\xA0");
    EXPECT_EQ(editor.document.GetLine(1), "\xA0\x02\x03\x1F\xA0");
}

TEST(DocumentLines, LinesAndLineBreaks) {
    TestEditor editor;
    editor.document.SetText("a\nb\rc\r\n");
    EXPECT_EQ(editor.document.GetText(), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(editor.document.LineCount(), 4);
    EXPECT_EQ(editor.document.GetLine(3), "");
    EXPECT_EQ(editor.document.GetLine(99), "");
    // LineIs has to agree with GetLine outside the four lines too: 99 reads as empty, so it
    // matches "" and refuses "a".
    for (const int line : {-1, 0, 1, 3, 99}) {
        const std::string text = editor.document.GetLine(line);
        EXPECT_TRUE(editor.document.LineIs(line, text)) << line;
        EXPECT_FALSE(editor.document.LineIs(line, text + "a")) << line;
    }
    editor.document.SetLine(1, "bee");
    editor.document.SetLine(7, "nothing");
    EXPECT_EQ(editor.document.GetText(), "a\r\nbee\r\nc\r\n");

    editor.document.Clear();
    EXPECT_EQ(editor.document.GetText(), "");
    editor.document.AddLine("x");
    editor.document.AddLine("");
    EXPECT_EQ(editor.document.GetText(), "x\r\n\r\n");
}

TEST(DocumentLines, CaretCountsCrLfAsTwo) {
    TestEditor editor;
    editor.document.SetText("ab\r\ncd\r\n");
    for (const int offset : {0, 2, 4, 6, 8}) {
        editor.document.SetCaret(offset);
        EXPECT_EQ(editor.document.GetCaret(), offset);
    }
    editor.document.SetCaret(6);
    const LineColumn at = CaretToLineColumn(editor.document, editor.document.GetCaret());
    EXPECT_EQ(at.line, 1);
    EXPECT_EQ(at.column, 2);
    // Between CR and LF is no place for a caret: it stays at the end of the line.
    editor.document.SetCaret(3);
    EXPECT_EQ(editor.document.GetCaret(), 2);
}

TEST(DocumentLines, CaretOfASelectionIsItsStart) {
    TestEditor editor;
    editor.document.SetText("hello\r\nworld");
    // World starts at 7, after five letters and a break of two, so this selects "rl".
    editor.Select(9, 11);
    EXPECT_EQ(editor.document.GetCaret(), 9);
}

TEST(DocumentLines, TextFromOutsideTheCodePageArrivesAsQuestionMarks) {
    TestEditor editor;
    QApplication::clipboard()->setText(QStringLiteral("a\u4E2D\u20AC\nb\u0142"));
    editor.widget.paste();
    // The euro sign is byte 0x80 in Windows-1252 and stays; the other two characters have no byte
    // there and become one question mark each.
    EXPECT_EQ(editor.document.GetText(), "a?\x80\r\nb?");
    QAccessibleTextInterface* shown =
        QAccessible::queryAccessibleInterface(&editor.widget)->textInterface();
    EXPECT_EQ(shown->text(0, 3), QStringLiteral("a?\u20AC"));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u0142"));
    QApplication::sendEvent(&editor.widget, &typed);
    QTest::keyClick(&editor.widget, Qt::Key_X);
    EXPECT_EQ(editor.document.GetLine(1), "b??x");
}
