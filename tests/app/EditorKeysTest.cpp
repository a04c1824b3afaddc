// The editor's keys, as a user types them, in both encodings; a row whose text a Windows-1252
// document cannot hold runs in UTF-8 only.
#include "tests/support/MarkedText.h"

#include <QKeyCombination>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Joined to a key with |, these give the QKeyCombination that the rows below hold.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;

} // namespace

// The whole text is compared with its marks put back in, so each row checks the text, the caret
// and the selection at once.
TEST(EditorKeys, EachKeyDoesWhatATextFieldDoesInBothEncodings) {
    // The mark ‸ is the caret and ⁁ the fixed end of a selection, so "⁁ab ‸cd" means that "ab " is
    // selected with the caret at its end.
    const struct {
        const char* name;
        // UTF-16 does not depend on the document's encoding, so the same row can be loaded in
        // either one.
        const char16_t* before;
        // The keys go to one editor in order, and the undo rows depend on it. With "ab", a break
        // and "c", three Backspaces take c, the break and b; Ctrl+Z brings back only b, since the
        // break ended the run. Undo also leaves the caret behind the text it restores: three
        // Deletes at the start of abcd, undone, give abc with the caret before d.
        std::vector<QKeyCombination> keys;
        const char16_t* after;
    } rows[] = {
        {"Ctrl+Right stops at punctuation",
         u"‸foo.bar, baz(qux) x",
         {Ctrl | Qt::Key_Right, Ctrl | Qt::Key_Right, Ctrl | Qt::Key_Right, Ctrl | Qt::Key_Right},
         u"foo.bar, ‸baz(qux) x"},
        {"Ctrl+Left stops at punctuation",
         u"foo.bar, baz(qux) x‸",
         {Ctrl | Qt::Key_Left, Ctrl | Qt::Key_Left, Ctrl | Qt::Key_Left},
         u"foo.bar, baz(‸qux) x"},
        {"Ctrl+Delete ends at punctuation", u"‸foo.bar", {Ctrl | Qt::Key_Delete}, u"‸.bar"},
        {"Ctrl+Backspace takes punctuation and the space after it",
         u"foo.bar, ‸baz",
         {Ctrl | Qt::Key_Backspace},
         u"foo.bar‸baz"},
        {"Ctrl+Shift+Right selects a word with its space",
         u"‸ab cd",
         {Ctrl | Shift | Qt::Key_Right},
         u"⁁ab ‸cd"},
        {"a formatting code belongs to its word",
         u"‸\u00034ab cd",
         {Ctrl | Qt::Key_Right},
         u"\u00034ab ‸cd"},
        {"a no-break space ends a word", u"‸ab\u00A0cd", {Ctrl | Qt::Key_Right}, u"ab\u00A0‸cd"},
        {"Braille is a word",
         u"‸a ⠁⠂ b",
         {Ctrl | Qt::Key_Right, Ctrl | Qt::Key_Right, Ctrl | Qt::Key_Right},
         u"a ⠁⠂ b‸"},
        {"Ctrl+Delete takes Braille", u"a ‸⠁⠂ b", {Ctrl | Qt::Key_Delete}, u"a ‸b"},
        {"à is a letter of its word", u"‸voilàbc d", {Ctrl | Qt::Key_Right}, u"voilàbc ‸d"},
        {"Ctrl+Backspace takes a word with à", u"voilàbc‸", {Ctrl | Qt::Key_Backspace}, u"‸"},
        {"Right steps over à", u"voil‸àbc", {Qt::Key_Right}, u"voilà‸bc"},
        {"Shift+Right selects à", u"voil‸àbc", {Shift | Qt::Key_Right}, u"voil⁁à‸bc"},
        {"Left steps over a wide character", u"a中‸b", {Qt::Key_Left}, u"a‸中b"},
        {"Backspace takes a wide character", u"a中‸b", {Qt::Key_Backspace}, u"a‸b"},
        {"Down keeps the cell after a wide character", u"中‸b\nxyz", {Qt::Key_Down}, u"中b\nxy‸z"},
        {"Right steps over a letter with its mark", u"‸e\u0301x", {Qt::Key_Right}, u"e\u0301‸x"},
        {"Delete takes a letter with its mark", u"‸e\u0301x", {Qt::Key_Delete}, u"‸x"},
        {"Backspace takes the mark alone", u"e\u0301‸x", {Qt::Key_Backspace}, u"e‸x"},
        {"Right steps over a flag", u"x‸🇫🇷y", {Qt::Key_Right}, u"x🇫🇷‸y"},
        {"Right steps over joined emoji", u"x‸👨\u200D👩y", {Qt::Key_Right}, u"x👨\u200D👩‸y"},
        {"Up on the first line stays", u"ab‸c\nd", {Qt::Key_Up}, u"ab‸c\nd"},
        {"Down on the last line stays", u"a\nb‸c", {Qt::Key_Down}, u"a\nb‸c"},
        {"Ctrl+Right at a line's end goes to the next line",
         u"ab‸\ncd",
         {Ctrl | Qt::Key_Right},
         u"ab\n‸cd"},
        {"Ctrl+Backspace at a line's start joins the lines",
         u"ab\n‸cd",
         {Ctrl | Qt::Key_Backspace},
         u"ab‸cd"},
        {"a run of Backspaces is one undo step",
         u"abcd‸",
         {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Ctrl | Qt::Key_Z},
         u"abcd‸"},
        {"a run of Deletes is one undo step",
         u"‸abcd",
         {Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Delete, Ctrl | Qt::Key_Z},
         u"abc‸d"},
        {"Backspace after typing is a step of its own",
         u"ab‸",
         {Qt::Key_X, Qt::Key_Y, Qt::Key_Backspace, Ctrl | Qt::Key_Z},
         u"abxy‸"},
        {"Backspace elsewhere is a step of its own",
         u"abcd‸",
         {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Backspace, Ctrl | Qt::Key_Z},
         u"ab‸c"},
        {"a line break ends a run of Backspaces",
         u"ab\nc‸",
         {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Ctrl | Qt::Key_Z},
         u"ab‸"},
    };
    // In UTF-8 à takes two bytes and in Windows-1252 one, so a key that moved by bytes instead of
    // characters would pass the first round and fail the second.
    for (const TextEncoding encoding : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
        for (const auto& row : rows) {
            // A new editor for each row keeps the undo history of one row out of the next.
            TestEditor editor;
            // Load returns false where the encoding lacks a character, as with Braille in
            // Windows-1252; the row is then skipped and does not count as a failure.
            if (!marked::Load(editor, QString::fromUtf16(row.before), encoding))
                continue;
            // QTest takes the key and its modifiers apart, so each combination is split again
            // here.
            for (const QKeyCombination key : row.keys)
                QTest::keyClick(&editor.widget, key.key(), key.keyboardModifiers());
            EXPECT_EQ(marked::Shown(editor), QString::fromUtf16(row.after).toStdString())
                << row.name << marked::In(encoding);
        }
    }
}
