/*
 * Drives a text kept as lines through replacements, undo and redo, and checks what is derived from
 * it. Positions are a line and a column, both from 0, and Replace returns the position after the
 * inserted text, where the next edit can start. A replacement may open an undo step or join the
 * last one, and it also adds to a list of changed lines that readers query by revision number. The
 * mark for the saved state is tied to a point in the undo history.
 */
#include "model/EditorText.h"

#include <gtest/gtest.h>

namespace {

// Reset leaves no undo step behind, which the cases below rely on when they expect CanUndo to be
// false.
EditorText Holding(std::string_view text) {
    EditorText lines;
    lines.Reset(text);
    return lines;
}

} // namespace

TEST(EditorText, ReplaceUndoAndRedo) {
    const struct {
        const char* name;
        std::string text;
        TextPosition from, to;
        std::string insert;
        std::string result;
        // Counted from the inserted text even where most of it equals what was there: 42 bytes put
        // in at column 2 end at 44. When the insertion has breaks, the column is the length of its
        // last piece, so 1, 2 and 3 on lines of their own end at {2, 1}.
        TextPosition end;
    } cases[] = {
        {"typing in a line", "abc", {0, 1}, {0, 1}, "x", "axbc", {0, 2}},
        {"a line break", "abc", {0, 1}, {0, 1}, "\r\n", "a\r\nbc", {1, 0}},
        {"joining lines", "ab\r\ncd\r\nef", {0, 1}, {2, 1}, "", "af", {0, 1}},
        {"lines into lines", "ab\r\ncd", {0, 2}, {1, 0}, "1\r\n2\r\n3", "ab1\r\n2\r\n3cd", {2, 1}},
        {"a line rewritten with one code more",
         "ab\r\ncd",
         {1, 0},
         {1, 2},
         "c\x02"
         "d",
         "ab\r\nc\x02"
         "d",
         {1, 3}},
        {"a long line changed in its middle",
         "xx0123456789abcdefghij-0123456789abcdefghij",
         {0, 2},
         {0, 43},
         "0123456789abcdefghij+-0123456789abcdefghij",
         "xx0123456789abcdefghij+-0123456789abcdefghij",
         {0, 44}},
        {"long lines changed across their breaks",
         "0123456789\r\n0123456789\r\n0123456789",
         {0, 0},
         {2, 10},
         "0123456789\r\n01234X6789\r\n0123456789",
         "0123456789\r\n01234X6789\r\n0123456789",
         {2, 10}},
        {"the same bytes", "ab\r\ncd", {0, 0}, {1, 2}, "ab\r\ncd", "ab\r\ncd", {1, 2}},
        {"a break kept at the end", "a\r\n", {0, 0}, {1, 0}, "b\r\n", "b\r\n", {1, 0}},
    };
    for (const auto& c : cases) {
        EditorText lines = Holding(c.text);
        EXPECT_EQ(lines.Replace(c.from, c.to, c.insert), c.end) << c.name;
        EXPECT_EQ(lines.Text(), c.result) << c.name;
        // Rewriting the same bytes leaves nothing to undo.
        EXPECT_EQ(lines.CanUndo(), c.text != c.result) << c.name;
        lines.Undo();
        EXPECT_EQ(lines.Text(), c.text) << c.name;
        lines.Redo();
        EXPECT_EQ(lines.Text(), c.result) << c.name;
        EXPECT_FALSE(lines.CanRedo()) << c.name;
    }
}

TEST(EditorText, TypedCharactersAreOneUndoStepUntilSomethingElseHappens) {
    EditorText lines = Holding("");
    TextPosition at;
    // Each call starts where the last one ended, so the three letters join into one step. The line
    // break starts another, and the d after it a third, as the undo list below shows.
    for (const char* typed : {"a", "b", "c"})
        at = lines.Replace(at, at, typed, EditorText::Edit::Typing);
    at = lines.Replace(at, at, "\r\n", EditorText::Edit::Typing);
    at = lines.Replace(at, at, "d", EditorText::Edit::Typing);
    // Typing at another place starts a step of its own.
    lines.Replace({0, 0}, {0, 0}, "e", EditorText::Edit::Typing);
    lines.Replace({1, 1}, {1, 1}, "\x03", EditorText::Edit::Single);
    EXPECT_EQ(lines.Text(), "eabc\r\nd\x03");
    for (const char* before : {"eabc\r\nd", "abc\r\nd", "abc\r\n", "abc", ""}) {
        lines.Undo();
        EXPECT_EQ(lines.Text(), before);
    }
    EXPECT_FALSE(lines.CanUndo());
    EXPECT_EQ(lines.Redo(), (TextPosition{0, 3}));
}

TEST(EditorText, OffsetsCountALineBreakAsTwoAndKeepTheLongestLine) {
    const EditorText lines = Holding("ab\r\n\r\ncdef");
    EXPECT_EQ(lines.LineCount(), 3);
    EXPECT_EQ(lines.LongestLineLength(), 4u);
    for (const auto& [offset, at] : {std::pair{0LL, TextPosition{0, 0}},
                                     {2, {0, 2}},
                                     {3, {0, 2}},
                                     {4, {1, 0}},
                                     {6, {2, 0}},
                                     {10, {2, 4}},
                                     {99, {2, 4}}}) {
        EXPECT_EQ(lines.PositionOf(offset), at) << offset;
        // Offset 3 lies between CR and LF, and 99 past the end. Both are moved to a real position,
        // so they can't be had back from it.
        if (offset != 3 && offset != 99) {
            EXPECT_EQ(lines.OffsetOf(at), offset);
        }
    }
    EXPECT_EQ(lines.Text({0, 1}, {2, 2}), "b\r\n\r\ncd");
    EXPECT_EQ(lines.Clamp({1, 5}), (TextPosition{1, 0}));
    // A line past the last gives the end of the text, not column 0 of the last line.
    EXPECT_EQ(lines.Clamp({7, 0}), (TextPosition{2, 4}));
}

// The longest line is kept through edits that grow, shrink, join, split and remove lines, and
// through undo; readers learn which lines changed, until there were too many changes to list.
TEST(EditorText, TheLongestLineAndTheChangedLinesFollowEveryEdit) {
    EditorText lines = Holding("abcdef\r\nab\r\nabcd");
    const auto longest = [&] {
        std::size_t length = 0;
        for (int i = 0; i < lines.LineCount(); ++i)
            length = std::max(length, lines.Line(i).size());
        return length;
    };
    const std::uint64_t start = lines.Revision();
    const struct {
        TextPosition from;
        TextPosition to;
        const char* text;
        // The first line touched, how many lines went and how many came. Deleting from {1, 0} to
        // {2, 1} merges two lines into one, hence {1, 2, 1}. The last edit names column 11 of a
        // line that by then is just bcd, and it counts as that line's end.
        EditorText::LineEdit edit;
    } edits[] = {
        {{0, 2}, {0, 6}, "", {0, 1, 1}},   {{1, 2}, {1, 2}, "xxxxxxxx", {1, 1, 1}},
        {{1, 0}, {2, 1}, "", {1, 2, 1}},   {{0, 1}, {0, 1}, "\r\n\r\n", {0, 1, 3}},
        {{2, 0}, {3, 11}, "q", {2, 2, 1}},
    };
    for (const auto& edit : edits) {
        lines.Replace(edit.from, edit.to, edit.text);
        EXPECT_EQ(lines.LongestLineLength(), longest()) << lines.Text();
    }
    const auto changes = lines.EditsSince(start);
    ASSERT_TRUE(changes.has_value());
    ASSERT_EQ(changes->size(), std::size(edits));
    for (std::size_t i = 0; i < changes->size(); ++i) {
        const EditorText::LineEdit& change = (*changes)[i];
        EXPECT_EQ(change.line, edits[i].edit.line) << i;
        EXPECT_EQ(change.removed, edits[i].edit.removed) << i;
        EXPECT_EQ(change.inserted, edits[i].edit.inserted) << i;
    }
    while (lines.CanUndo()) {
        lines.Undo();
        EXPECT_EQ(lines.LongestLineLength(), longest()) << lines.Text();
    }
    EXPECT_TRUE(lines.EditsSince(lines.Revision())->empty());
    for (int i = 0; i < 10000; ++i)
        lines.Replace({0, 0}, {0, 0}, "x");
    // An empty optional means the list no longer reaches back that far, and a reader has to take
    // in the whole text again; an empty list, as above, means nothing changed. Reset has the same
    // effect as too many edits.
    EXPECT_FALSE(lines.EditsSince(start).has_value());
    const std::uint64_t before = lines.Revision();
    lines.Reset("new");
    EXPECT_FALSE(lines.EditsSince(before).has_value());

    // Lines tied at the longest length, in a text made by typing: the longest goes with the last.
    EditorText tied;
    tied.Replace({0, 0}, {0, 0}, "abcd\r\nwxyz\r\nab");
    const struct {
        TextPosition from;
        TextPosition to;
        std::size_t longest;
    } shortenings[] = {{{0, 0}, {0, 1}, 4}, {{1, 0}, {1, 2}, 3}, {{0, 0}, {2, 2}, 0}};
    for (const auto& cut : shortenings) {
        tied.Replace(cut.from, cut.to, "");
        EXPECT_EQ(tied.LongestLineLength(), cut.longest) << tied.Text();
    }
}

// The saved state is found again by undo and redo, typing after a save starts a step of its own,
// and an edit on top of an undone saved state loses it for good.
TEST(EditorText, UndoAndRedoComeBackToTheSavedText) {
    const auto type = [](EditorText& lines, const char* typed) {
        const TextPosition end = lines.End();
        lines.Replace(end, end, typed, EditorText::Edit::Typing);
    };
    EXPECT_TRUE(EditorText().AtSaved()) << "a new editor has nothing to lose";
    EXPECT_FALSE(Holding("text").AtSaved()) << "no file holds a text until it is marked";

    EditorText lines = Holding("");
    lines.MarkSaved();
    type(lines, "a");
    EXPECT_FALSE(lines.AtSaved());
    lines.MarkSaved();
    // Without a step of its own, b would join a, and one undo would go past the saved text to the
    // empty one.
    type(lines, "b");
    EXPECT_FALSE(lines.AtSaved());
    lines.Undo();
    EXPECT_EQ(lines.Text(), "a");
    EXPECT_TRUE(lines.AtSaved());
    lines.Undo();
    EXPECT_FALSE(lines.AtSaved());
    lines.Redo();
    EXPECT_TRUE(lines.AtSaved());
    lines.Redo();
    EXPECT_FALSE(lines.AtSaved());

    lines.Undo();
    lines.Undo();
    // Typing here drops the redo steps, and the saved a with them. The loops then go back to the
    // start and forward through each state left, the empty text and c, and find none that is
    // saved.
    type(lines, "c");
    while (lines.CanUndo())
        lines.Undo();
    for (; !lines.AtSaved() && lines.CanRedo(); lines.Redo()) {
    }
    EXPECT_FALSE(lines.AtSaved()) << lines.Text();

    lines.MarkSaved();
    lines.ForgetSaved();
    EXPECT_FALSE(lines.AtSaved());
}
