// The editor's mouse habits, as a user clicks and drags, in both encodings; a row whose text a
// Windows-1252 document cannot hold runs in UTF-8 only.
#include "platform/Fonts.h"
#include "tests/support/MarkedText.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One thing the hand does, on the cell of a character of the row's text (marks left out).
struct Step {
    // Press, DoubleClick and Move leave the left button down; a row has to end with Release to
    // finish its gesture.
    enum Kind { Press, DoubleClick, Move, Release } kind;
    // Counted from 0: in "abc def" character 1 is b and character 5 is e.
    int character = 0;
};

Step Press(int character) {
    return {Step::Press, character};
}
Step DoubleClick(int character) {
    return {Step::DoubleClick, character};
}
Step Move(int character) {
    return {Step::Move, character};
}
Step Release(int character) {
    return {Step::Release, character};
}

// A point in the left part of the cell of a character of a one-line text.
QPoint PointOf(TestEditor& editor, QString text, int character) {
    // The loaded document has no marks; left in, they would shift the index of the characters
    // behind them.
    text.remove(marked::CaretMark).remove(marked::AnchorMark);
    // The offset depends on the encoding: in voilàbc the b is character 5, but in UTF-8 it is at
    // offset 6, because à takes two bytes.
    const int offset = marked::OffsetOf(text, character, editor.widget.Encoding());
    const QRect cell = editor.widget.CellRect(editor.widget.Text().PositionOf(offset));
    // A quarter into the cell is nearer its left edge, so the caret lands before the character: a
    // press on character 1 of "abc def" puts it between a and b.
    return cell.topLeft() + QPoint(cell.width() / 4, cell.height() / 2);
}

// Events go to the viewport, whose coordinates the cell rectangles are used in, and not to the
// editor widget around it.
void Perform(TestEditor& editor, const QString& text, const Step& step) {
    QWidget* view = editor.widget.viewport();
    const QPoint at = PointOf(editor, text, step.character);
    switch (step.kind) {
    case Step::Press:
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        break;
    case Step::DoubleClick: {
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        // The double-click event is sent alone because QTest::mouseDClick would release the button
        // too, and the rows that select whole words have to move while it is still down.
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(view, &twice);
        break;
    }
    case Step::Move: {
        // No button changes during a move, hence NoButton, but the left one is given as held;
        // without it the move would not be a drag.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(view, &move);
        break;
    }
    case Step::Release:
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        break;
    }
}

} // namespace

TEST(EditorMouse, EachGestureDoesWhatATextFieldDoesInBothEncodings) {
    const struct {
        const char* name;
        const char16_t* before;
        // A third press right after a double-click makes a triple-click, so the steps run without
        // pauses. In the drag back, the double-click on ef selects that word; moving to b puts the
        // anchor at the end of ef and the caret at the start of ab, so both words stay whole.
        std::vector<Step> steps;
        const char16_t* after;
    } rows[] = {
        {"a drag selects", u"‸abc def", {Press(1), Move(3), Move(5), Release(5)}, u"a⁁bc d‸ef"},
        {"a double-click selects a word with à",
         u"‸voilàbc x",
         {DoubleClick(1), Release(1)},
         u"⁁voilàbc‸ x"},
        {"a double-click selects a run of punctuation",
         u"‸foo.,bar",
         {DoubleClick(3), Release(3)},
         u"foo⁁.,‸bar"},
        {"a double-click selects Braille as a word",
         u"‸a ⠁⠂ b",
         {DoubleClick(3), Release(3)},
         u"a ⁁⠁⠂‸ b"},
        {"a triple-click selects the line with its break",
         u"‸ab cd\nef",
         {DoubleClick(1), Release(1), Press(1), Release(1)},
         u"⁁ab cd\n‸ef"},
        {"a double-click then a drag selects whole words",
         u"‸ab cd ef",
         {DoubleClick(0), Move(2), Move(4), Release(4)},
         u"⁁ab cd‸ ef"},
        {"a double-click then a drag back selects whole words",
         u"‸ab cd ef",
         {DoubleClick(7), Move(5), Move(1), Release(1)},
         u"‸ab cd ef⁁"},
    };
    for (const TextEncoding encoding : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
        for (const auto& row : rows) {
            const QString before = QString::fromUtf16(row.before);
            TestEditor editor;
            // Cell positions follow from the font and the size, so both are set before a step asks
            // for a point.
            editor.widget.setFont(fonts::Fixedsys());
            editor.widget.resize(300, 90);
            editor.widget.show();
            if (!marked::Load(editor, before, encoding))
                continue;
            for (const Step& step : row.steps)
                Perform(editor, before, step);
            EXPECT_EQ(marked::Shown(editor), QString::fromUtf16(row.after).toStdString())
                << row.name << marked::In(encoding);
        }
    }
}

// Held below the editor, the pointer keeps the selection growing and the text scrolling, also
// while it stays still.
TEST(EditorMouse, ADragHeldBeyondTheEdgeKeepsScrolling) {
    // 300 lines are far more than a height of 120 can show, which leaves room to scroll.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line\r\n";
    TestEditor editor(text, 0);
    editor.widget.setFont(fonts::Fixedsys());
    editor.widget.resize(300, 120);
    editor.widget.show();
    QWidget* view = editor.widget.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    // This point is 30 pixels under the viewport. A single move is sent there, so the scrolling
    // that follows has to come from the editor itself.
    const QPoint below(10, view->height() + 30);
    QMouseEvent move(QEvent::MouseMove, below, view->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    // Read after the move, which may have scrolled already: more than three further lines are
    // expected within three seconds, and the caret has to go along.
    const int first = editor.widget.verticalScrollBar()->value();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return editor.widget.verticalScrollBar()->value() > first + 3; }, 3000));
    EXPECT_GT(editor.widget.Caret().line, first + 3);
    QTest::mouseRelease(view, Qt::LeftButton, {}, below);
    // The release has to end the scrolling, so the value may not change during the next 200 ms.
    const int stopped = editor.widget.verticalScrollBar()->value();
    QTest::qWait(200);
    EXPECT_EQ(editor.widget.verticalScrollBar()->value(), stopped);
}
