/*
 * Pins down the colour codes that PaintCode and FpaintCode build, and the edits that InsertAtCaret
 * and DeleteBeforeCaret make. The edit tests put a text and a caret or selection into a
 * TestDocument, run the operation, then compare the text and the caret. Offsets count bytes, so a
 * CR LF takes two.
 */
#include "tools/CodeInsertion.h"
#include "tests/support/TestDocument.h"

#include <gtest/gtest.h>

namespace {

constexpr ColorValue Teal = MakeColor(0, 128, 128);
constexpr ColorValue Aqua = MakeColor(0, 255, 255);
constexpr ColorValue Red = MakeColor(255, 0, 0);

} // namespace

// Paint writes foreground and background numbers, fpaint the foreground alone, without padding:
// Teal on White is 10,0. The \x03 stands in a literal of its own because a hex escape would
// swallow the digits after it.
TEST(Codes, PaintAndFpaint) {
    EXPECT_EQ(PaintCode(Black, White, ""), "\x03"
                                           "1,0");
    EXPECT_EQ(PaintCode(Teal, White, ""), "\x03"
                                          "10,0");
    EXPECT_EQ(PaintCode(Olive, Black, ""), "\x03"
                                           "7,1");
    EXPECT_EQ(FpaintCode(Aqua, ""), "\x03"
                                    "11");
    EXPECT_EQ(FpaintCode(Olive, ""), "\x03"
                                     "7");
}

// The caret must end behind the inserted bytes: four bytes put in at 0 leave it at 4. The "before
// text" case pins that the code goes in unchanged even where the text's own digit then follows its
// number.
TEST(InsertAtCaret, Cases) {
    const struct {
        const char* name;
        std::string text;
        int caret;
        std::string insert;
        std::string result;
        int newCaret;
    } cases[] = {
        {"empty editor", "", 0,
         "\x03"
         "1,0",
         "\x03"
         "1,0",
         4},
        {"end of a line", "ab\r\ncd", 2, "\x02", "ab\x02\r\ncd", 3},
        {"start of a line", "ab\r\ncd", 4, "\x1f",
         "ab\r\n\x1f"
         "cd",
         5},
        {"empty last line", "ab\r\n", 4, "\x02", "ab\r\n\x02", 5},
        {"before text", "5 apples", 0,
         "\x03"
         "4",
         "\x03"
         "45 apples",
         2},
    };
    for (const auto& c : cases) {
        TestDocument editor(c.text, c.caret);
        InsertAtCaret(editor.document, c.insert);
        EXPECT_EQ(editor.document.GetText(), c.result) << c.name;
        EXPECT_EQ(editor.document.GetCaret(), c.newCaret) << c.name;
    }
}

// Offsets 6 to 11 cover "world". The code lands at the selection's start and replaces nothing, so
// the caret moves to 7.
TEST(InsertAtCaret, SelectionStaysAndIsDropped) {
    TestDocument editor("hello world", 0);
    editor.Select(6, 11);
    InsertAtCaret(editor.document, "\x02");
    EXPECT_EQ(editor.document.GetText(), "hello \x02world");
    EXPECT_EQ(editor.document.GetCaret(), 7);
    EXPECT_FALSE(editor.document.Edit().HasSelection());
}

// Each insertion is an undo step of its own, even when the same code is put in twice side by side.
TEST(InsertAtCaret, TwoInsertionsInARowAndUndo) {
    TestDocument editor("x", 1);
    InsertAtCaret(editor.document, "\x02");
    InsertAtCaret(editor.document, "\x02");
    EXPECT_EQ(editor.document.GetText(), "x\x02\x02");
    EXPECT_EQ(editor.document.GetCaret(), 3);
    editor.document.Edit().Undo();
    EXPECT_EQ(editor.document.GetText(), "x\x02");
    editor.document.Edit().Undo();
    EXPECT_EQ(editor.document.GetText(), "x");
    editor.document.Edit().Redo();
    EXPECT_EQ(editor.document.GetText(), "x\x02");
}

// At the start of a later line nothing is deleted, so two lines are never joined.
TEST(DeleteBeforeCaret, Cases) {
    const struct {
        const char* name;
        std::string text;
        int caret;
        std::string result;
        int newCaret;
    } cases[] = {
        {"end of a line", "abc\r\nd", 3, "ab\r\nd", 2},
        {"middle", "abc", 2, "ac", 1},
        {"very start", "abc", 0, "abc", 0},
        {"start of a later line", "ab\r\ncd", 4, "ab\r\ncd", 4},
    };
    for (const auto& c : cases) {
        TestDocument editor(c.text, c.caret);
        DeleteBeforeCaret(editor.document);
        EXPECT_EQ(editor.document.GetText(), c.result) << c.name;
        EXPECT_EQ(editor.document.GetCaret(), c.newCaret) << c.name;
    }
    // With a selection, the character before its start goes and the selected text stays: here the
    // space at offset 5.
    TestDocument selected("hello world", 0);
    selected.Select(6, 11);
    DeleteBeforeCaret(selected.document);
    EXPECT_EQ(selected.document.GetText(), "helloworld");
    EXPECT_EQ(selected.document.GetCaret(), 5);
    EXPECT_FALSE(selected.document.Edit().HasSelection());
    selected.document.Edit().Undo();
    EXPECT_EQ(selected.document.GetText(), "hello world");
}
