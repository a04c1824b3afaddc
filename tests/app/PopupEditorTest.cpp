/*
 * Exercises the editor widget together with its document: synthetic Qt events go to the widget or
 * its viewport, and the tests compare the document's bytes, its caret or the drawn pixels. The
 * drawing tests build on two helpers. Rendered paints one text in a new editor of fixed font and
 * size, and Compare reports where two such pictures differ and which colour dominates there.
 * Because everything else in the two pictures is equal, what differs is the badge, box or band
 * under test.
 */
#include "model/ControlCodes.h"
#include "platform/Fonts.h"
#include "tests/support/MarkedText.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// Every byte a line can hold: all but CR and LF.
std::string EveryLineByte() {
    std::string line;
    // The counter is an int because a char could never reach 256. The result has 254 bytes, NUL
    // among them, so a copy that stops at NUL would show.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            line.push_back(static_cast<char>(b));
    }
    return line;
}

} // namespace

TEST(PopupEditor, CutAndPasteKeepEveryByte) {
    // The second line has no-break spaces at both ends, next to ordinary ones, so a trimmed or
    // replaced blank is noticed.
    const std::string text = EveryLineByte() + "\r\n\xA0 x \xA0";
    TestEditor editor(text, 0);
    editor.widget.selectAll();
    editor.widget.cut();
    EXPECT_EQ(editor.document.GetText(), "");
    // Another program reads the no-break spaces and the line break as text.
    const QString shared = QApplication::clipboard()->text();
    EXPECT_TRUE(shared.endsWith(QStringLiteral("\n\u00A0 x \u00A0"))) << shared.toStdString();
    editor.widget.paste();
    EXPECT_EQ(editor.document.GetText(), text);

    // A part of a line copied and pasted elsewhere, as a drag inside the editor moves it.
    editor.document.SetText("a\xA0\x02\xA0z");
    // Offsets 1 to 4 take the three middle bytes: no-break space, bold code, no-break space.
    editor.Select(1, 4);
    editor.widget.copy();
    // Moves the caret to the end, so that the paste adds the bytes there and leaves the original
    // ones in place.
    editor.document.SetCaret(5);
    editor.widget.paste();
    EXPECT_EQ(editor.document.GetText(), "a\xA0\x02\xA0z\xA0\x02\xA0");
}

TEST(PopupEditor, EveryLineBreakKeyBreaksTheLineWithCrLf) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } keys[] = {
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
        {Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r")},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")},
        {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, QStringLiteral("\r")},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(QChar::LineSeparator))},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(QChar::ParagraphSeparator))},
    };
    for (const auto& k : keys) {
        TestEditor editor("ab", 2);
        // The event is built by hand because the last two cases have no key of their own; only the
        // text they carry says that they break the line.
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(&editor.widget, &press);
        // Typing on shows that the caret went to the new line.
        QTest::keyClicks(&editor.widget, QStringLiteral("cd"));
        EXPECT_EQ(editor.document.GetText(), "ab\r\ncd") << k.key << " " << k.modifiers;
        EXPECT_EQ(editor.document.LineCount(), 2);
    }
}

TEST(PopupEditor, KeysMoveSelectEditAndUndo) {
    TestEditor editor("abc\r\ndefgh", 0);
    QWidget& keys = editor.widget;
    QTest::keyClick(&keys, Qt::Key_End);
    // End put the caret at column 3, and Down keeps that column, so it now stands before "gh".
    // Shift+End selects those two letters and the typing replaces them.
    QTest::keyClick(&keys, Qt::Key_Down);
    QTest::keyClick(&keys, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(&keys, QStringLiteral("XY"));
    EXPECT_EQ(editor.document.GetText(), "abc\r\ndefXY");
    QTest::keyClick(&keys, Qt::Key_Home);
    // At the start of a line Backspace removes CR and LF together, which leaves the caret at 3,
    // where the lines join.
    QTest::keyClick(&keys, Qt::Key_Backspace);
    EXPECT_EQ(editor.document.GetText(), "abcdefXY");
    EXPECT_EQ(editor.document.GetCaret(), 3);
    QTest::keyClick(&keys, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&keys, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&keys, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.document.GetText(), "abcdefXYd");
    // Three undo steps cover the paste, the joined lines and the typing. Replacing "gh" and typing
    // both letters form one step, while moving the caret and copying add none.
    for (const char* before : {"abcdefXY", "abc\r\ndefXY", "abc\r\ndefgh"}) {
        QTest::keyClick(&keys, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.document.GetText(), before);
    }
}

TEST(PopupEditor, AClickPutsTheCaretBeforeTheCharacterUnderIt) {
    TestEditor editor("abc\r\ndefgh", 0);
    editor.widget.setFont(fonts::Fixedsys());
    editor.widget.resize(240, 90);
    const QRect cell = editor.widget.CellRect({1, 2});
    QTest::mouseClick(editor.widget.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(1, 2));
    EXPECT_EQ(editor.document.GetCaret(), 7);
    QTest::mouseClick(editor.widget.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      cell.topLeft() + QPoint(1, -cell.height()));
    EXPECT_EQ(editor.document.GetCaret(), 2);
    EXPECT_TRUE(editor.widget.HasSelection());
}

TEST(PopupEditor, TextDroppedFromAnotherProgramArrivesWhereItFalls) {
    TestEditor editor("ab\r\ncd", 0);
    editor.widget.setFont(fonts::Fixedsys());
    editor.widget.resize(240, 90);
    QMimeData mime;
    // Each part is converted on the way in: the no-break space becomes byte A0, the Chinese
    // character has no Windows-1252 byte and becomes a question mark, and LF becomes CR LF.
    mime.setText(QStringLiteral("x\u00A0\u4E2D\ny"));
    const QPoint cell = editor.widget.CellRect({1, 1}).topLeft() + QPoint(1, 2);
    QDragEnterEvent enter(cell, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent only after the drag was accepted, the order in which Qt delivers them.
    QApplication::sendEvent(editor.widget.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(cell, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.widget.viewport(), &drop);
    EXPECT_EQ(editor.document.GetText(), "ab\r\ncx\xA0?\r\nyd");
    EXPECT_TRUE(editor.widget.HasSelection());
}

namespace {

QImage Rendered(const std::string& text, int caret = 0, bool modernCodes = false,
                TextEncoding encoding = TextEncoding::Windows1252) {
    TestEditor editor;
    editor.document.SetEncoding(encoding);
    editor.widget.SetModernCodes(modernCodes);
    editor.widget.setFont(fonts::Fixedsys());
    // The same size and font for every picture let Compare match them pixel by pixel.
    editor.widget.resize(240, 90);
    editor.widget.show();
    editor.document.SetText(text);
    editor.document.SetCaret(caret);
    return editor.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// For equal pictures bounds stays empty and mostCommon stays 0, so look at bounds before trusting
// the colour.
struct Difference {
    QRect bounds;
    QRgb mostCommon = 0;
};

// Where two renderings differ, and the colour that most of the new pixels have.
Difference Compare(const QImage& before, const QImage& after) {
    Difference difference;
    std::map<QRgb, int> counts;
    // Reads both pictures at the same coordinates, so before must be at least as large as after.
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            difference.bounds |= QRect(x, y, 1, 1);
            ++counts[after.pixel(x, y)];
        }
    }
    int best = 0;
    for (const auto& [colour, count] : counts) {
        // On a tie the first colour in the map's order wins, which keeps the result the same on
        // each run.
        if (count > best) {
            best = count;
            difference.mostCommon = colour;
        }
    }
    return difference;
}

} // namespace

TEST(PopupEditor, EachCodeShowsAsItsOwnBadgeOnAnyLine) {
    const QImage plain = Rendered("x\r\nx");
    const int lineHeight = QFontMetrics(fonts::Fixedsys()).height();
    std::map<QRgb, char> colours;
    for (const char code : {codes::Bold, codes::Color, codes::Underline}) {
        // The caret stays at 0 in both pictures, so it adds nothing to the difference.
        const Difference badge = Compare(plain, Rendered(std::string("x\r\nx") + code));
        ASSERT_FALSE(badge.bounds.isEmpty()) << int(code);
        // Drawn on the second line, after the x, and about a character wide.
        EXPECT_GT(badge.bounds.top(), lineHeight) << int(code);
        EXPECT_GE(badge.bounds.width(), QFontMetrics(fonts::Fixedsys()).horizontalAdvance('x') - 1);
        EXPECT_LE(badge.bounds.width(), 3 * lineHeight) << int(code);
        const QColor fill(badge.mostCommon);
        // Demands a fill that stands out from white: white itself scores 0, while either strong
        // colour or a darker shade raises the sum.
        EXPECT_GT(fill.saturation() + std::abs(fill.value() - 255), 60) << int(code);
        // emplace refuses a colour that is already in the map, and the message then names the code
        // that took it first.
        EXPECT_TRUE(colours.emplace(badge.mostCommon, code).second)
            << int(code) << " looks like " << int(colours[badge.mostCommon]);
    }
}

// Byte 127 and the C1 controls have no glyph: in either encoding each shows as the same box in
// its cell, and a broken UTF-8 byte stays a different sight.
TEST(PopupEditor, Byte127AndC1ControlsShowAsTheSameBoxInEitherEncoding) {
    const QImage box = Rendered("x\x7F");
    EXPECT_FALSE(Compare(Rendered("x"), box).bounds.isEmpty());
    EXPECT_EQ(Rendered("x\x81"), box);
    // C2 80 and C2 9F are the UTF-8 forms of U+0080 and U+009F, the two ends of the C1 range; two
    // bytes must still draw a single box.
    for (const std::string control : {"\x7F", "\xC2\x80", "\xC2\x9F"})
        EXPECT_EQ(Rendered("x" + control, 0, false, TextEncoding::Utf8), box) << control;
    // A lead byte with no continuation byte after it.
    EXPECT_NE(Rendered("x\xC2", 0, false, TextEncoding::Utf8), box);
}

// Under the Modern rules every code has a badge of a colour of its own, and the digits of a colour
// code or the hex digits of a hex colour lie on a band that ends where the code ends.
TEST(PopupEditor, ModernCodesShowAsBadgesAndColourCodesShowTheirExtent) {
    // Drawn with Modern codes on as well, so that only the badge differs.
    const QImage plain = Rendered("x", 0, true);
    std::map<QRgb, char> colours;
    for (const char code :
         {'\x02', '\x03', '\x04', '\x0F', '\x11', '\x16', '\x1D', '\x1E', '\x1F'}) {
        const Difference badge = Compare(plain, Rendered(std::string("x") + code, 0, true));
        ASSERT_FALSE(badge.bounds.isEmpty()) << int(code);
        EXPECT_TRUE(colours.emplace(badge.mostCommon, code).second)
            << int(code) << " looks like " << int(colours[badge.mostCommon]);
    }
    const int advance = QFontMetrics(fonts::Fixedsys()).horizontalAdvance('x');
    // "52,1" makes 4 cells; the hex pair makes 6 + 1 + 6 characters and a badge, 14. The literals
    // are split after the code because a hex escape would otherwise swallow the digits behind it.
    const struct {
        const char* text;
        int changedCells; // the band, and for a hex colour its badge too
    } codes[] = {{"\x03"
                  "52,1x",
                  4},
                 {"\x04"
                  "00ff80,102030x",
                  14},
                 {"\x03"
                  "x",
                  0}};
    for (const auto& c : codes) {
        // The same text under both rules: a badge that both draw drops out. Without digits nothing
        // differs, and empty bounds have width 0.
        const Difference band = Compare(Rendered(c.text), Rendered(c.text, 0, true));
        EXPECT_NEAR(band.bounds.width(), c.changedCells * advance, advance) << c.text;
    }
}

TEST(PopupEditor, TheFarEndOfAVeryLongLineIsDrawnWhenTheCaretIsThere) {
    const std::string line(2'000'000, 'x');
    const int end = static_cast<int>(line.size()) + 1;
    // Both lines have the same length and differ only in their last character, with the caret
    // behind it.
    const Difference badge = Compare(Rendered(line + "x", end), Rendered(line + "\x03", end));
    ASSERT_FALSE(badge.bounds.isEmpty());
    // The widget is 240 pixels wide, so the badge must lie in the right half, after the view has
    // scrolled to the end.
    EXPECT_GT(badge.bounds.left(), 120);
    EXPECT_GT(QColor(badge.mostCommon).saturation(), 60);
}

// Tab moves the focus on and never types, also when no other control could take the focus; the
// focus it gives shows.
TEST(PopupEditor, TabMovesTheFocusAndNeverTypes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Declared after the window and so destroyed before it; otherwise the window would delete a
    // child that was not made with new.
    TestEditor editor("ab", 1);
    layout->addWidget(&editor.widget);
    auto* next = new QLineEdit;
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    editor.widget.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&editor.widget, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(editor.document.GetText(), "ab");

    layout->removeWidget(&editor.widget);
    // Without a parent the editor is a window of its own, with no neighbour for Tab to go to. Qt
    // hides a widget when its parent changes, so it must be shown again.
    editor.widget.setParent(nullptr);
    editor.widget.show();
    QApplication::setActiveWindow(&editor.widget);
    editor.widget.setFocus();
    QTest::keyClick(&editor.widget, Qt::Key_Tab);
    EXPECT_EQ(editor.document.GetText(), "ab");
}

// One notch of the sideways wheel scrolls as far as in Qt's own text field.
TEST(PopupEditor, TheSidewaysWheelScrollsAsFarAsATextFieldDoes) {
    const std::string line(2000, 'x');
    QPlainTextEdit plain(QString::fromStdString(line));
    // With wrapping on, the field would have nothing to scroll sideways.
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    TestEditor editor(line, 0);
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(&plain),
                                      static_cast<QAbstractScrollArea*>(&editor.widget)}) {
        area->setFont(fonts::Fixedsys());
        area->resize(300, 120);
        area->show();
        const QPoint middle = area->viewport()->rect().center();
        // An angle delta of 120 is one notch; a negative x moves the view to the right.
        QWheelEvent notch(middle, area->viewport()->mapToGlobal(middle), {}, QPoint(-120, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &notch);
    }
    // Without this check the comparison below would also pass if neither area had moved.
    EXPECT_GT(plain.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(editor.widget.horizontalScrollBar()->value(), plain.horizontalScrollBar()->value());
}

// The context menu offers only what can be done: nothing to select in an empty document.
TEST(PopupEditor, TheContextMenuOffersSelectAllOnlyWithText) {
    for (const std::string text : {"", "a"}) {
        TestEditor editor(text, 0);
        editor.widget.show();
        // Stays empty if no menu opened or it had no such entry, which is not the same as a
        // disabled entry.
        std::optional<bool> selectAll;
        // Queued before the menu is asked for, because the menu holds up sendEvent until it
        // closes. The timer fires while it is open, notes the state and closes it.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Select All"))
                    selectAll = action->isEnabled();
            }
            menu->close();
        });
        QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(10, 10),
                               editor.widget.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&editor.widget, &open);
        ASSERT_TRUE(selectAll.has_value());
        EXPECT_EQ(*selectAll, !text.empty()) << text;
    }
}

// An input method composes at the caret, shown before it is committed; a commit may replace text
// before the caret or only remove it; the text around the caret and the caret are told in
// characters.
TEST(PopupEditor, InputMethodsComposeReplaceAndReadAroundTheCaret) {
    for (const TextEncoding encoding : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
        TestEditor editor;
        editor.widget.setFont(fonts::Fixedsys());
        editor.widget.resize(240, 90);
        editor.widget.show();
        ASSERT_TRUE(marked::Load(editor, QStringLiteral("x\nab\u2038"), encoding));
        const QImage plain = editor.widget.grab().toImage();
        // Text still being composed changes the picture but not the document.
        QInputMethodEvent composing(QStringLiteral("e"), {});
        QApplication::sendEvent(&editor.widget, &composing);
        EXPECT_EQ(marked::Shown(editor), "x\nab\u2038") << marked::In(encoding);
        EXPECT_NE(editor.widget.grab().toImage(), plain) << marked::In(encoding);

        QInputMethodEvent commit;
        // Start and length are relative to the caret: from one character before it, replace one,
        // so b gives way to the new letter.
        commit.setCommitString(QStringLiteral("\u00E9"), -1, 1);
        QApplication::sendEvent(&editor.widget, &commit);
        EXPECT_EQ(marked::Shown(editor), "x\na\u00E9\u2038") << marked::In(encoding);
        // Only the caret's line is told, without the x above it. The position is 2 in both
        // encodings, although the accented letter takes two bytes in UTF-8.
        EXPECT_EQ(
            static_cast<QWidget&>(editor.widget).inputMethodQuery(Qt::ImSurroundingText).toString(),
            QStringLiteral("a\u00E9"));
        EXPECT_EQ(
            static_cast<QWidget&>(editor.widget).inputMethodQuery(Qt::ImCursorPosition).toInt(), 2)
            << marked::In(encoding);

        QInputMethodEvent removal;
        // An empty commit only removes: one character, starting two before the caret, which is the
        // a. The caret stays behind the accented letter.
        removal.setCommitString({}, -2, 1);
        QApplication::sendEvent(&editor.widget, &removal);
        EXPECT_EQ(marked::Shown(editor), "x\n\u00E9\u2038") << marked::In(encoding);
    }
}
