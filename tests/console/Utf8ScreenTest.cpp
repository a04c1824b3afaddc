// The screen's cells hold characters: what UTF-8 bytes become, one byte at a time or all at once.
#include "console/Screen.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

struct Utf8Screen : ::testing::Test {
    Utf8Screen() {
        screen.SetCols(6);
        screen.SetRows(3);
        screen.SetEncoding(TextEncoding::Utf8);
    }
    void Write(std::string_view bytes) {
        screen.WriteText(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    // As the preview writes: each byte flushed on its own.
    void WriteByBytes(std::string_view bytes) {
        for (const char b : bytes)
            screen.WriteText(&b, 1);
    }
    std::u32string Row(int row) const {
        std::u32string chars;
        for (int c = 0; c < screen.Cols(); ++c)
            chars += screen.CharAt(c, row);
        return chars;
    }
    Screen screen;
};

constexpr char32_t T = Screen::WideTail;

} // namespace

TEST_F(Utf8Screen, EachCharacterTakesItsCellsWhetherItsBytesComeTogetherOrOneByOne) {
    const std::string_view art = "\xE2\x96\x88\xE2\x96\x91x\xE4\xB8\xAD|";
    for (const bool byBytes : {false, true}) {
        screen.Clear();
        byBytes ? WriteByBytes(art) : Write(art);
        EXPECT_EQ(Row(0), std::u32string({U'\u2588', U'\u2591', U'x', U'\u4E2D', T, U'|'}));
        // The row was full, so the cursor wrapped.
        EXPECT_EQ(screen.CursorRow(), 1);
        EXPECT_EQ(screen.CursorCol(), 0);
        EXPECT_EQ(screen.RowUtf8(0), "\xE2\x96\x88\xE2\x96\x91x\xE4\xB8\xAD|");
    }
}

// Also on a growing grid, whose next row does not exist until the character moves to it.
TEST_F(Utf8Screen, AWideCharacterNeverStraddlesTwoRows) {
    for (const bool growing : {false, true}) {
        screen.Clear();
        if (growing)
            screen.SetGrowLimit(6 * 10);
        Write("abcde\xE4\xB8\xAD");
        EXPECT_EQ(Row(0), U"abcde ") << growing;
        EXPECT_EQ(Row(1), std::u32string({U'\u4E2D', T, U' ', U' ', U' ', U' '})) << growing;
        EXPECT_EQ(screen.CursorRow(), 1) << growing;
        EXPECT_EQ(screen.CursorCol(), 2) << growing;
    }
}

TEST_F(Utf8Screen, CombiningMarksStayWithTheirBaseAndGoWhenItIsOverwritten) {
    Write("e\xCC\x81x");
    EXPECT_EQ(Row(0).substr(0, 2), U"ex");
    ASSERT_NE(screen.MarksAt(0, 0), nullptr);
    EXPECT_EQ(*screen.MarksAt(0, 0), U"\u0301");
    EXPECT_EQ(screen.RowUtf8(0).substr(0, 4), "e\xCC\x81x");
    Write("\r");
    Write("y");
    EXPECT_EQ(screen.MarksAt(0, 0), nullptr);
}

// Emoji joined by U+200D and the two letters of a flag take one place, as in the editor: the
// characters after the first join its cell as marks do, and a flag's cell is wide.
TEST_F(Utf8Screen, JoinedEmojiAndFlagsTakeOnePlace) {
    const struct {
        const char* name;
        const char* bytes;
        std::u32string row0;
        std::u32string row1;
        // The cell of row 0 that the first emoji or flag letter took, and its marks.
        int cell;
        std::u32string marks;
    } rows[] = {
        {"joined emoji", "👨\u200D👩x", {U'👨', T, U'x', U' ', U' ', U' '}, U"      ", 0, U"\u200D👩"},
        {"three joined emoji with a mark",
         "👨\u200D👩\u200D👦\uFE0Fx",
         {U'👨', T, U'x', U' ', U' ', U' '},
         U"      ",
         0,
         U"\u200D👩\u200D👦\uFE0F"},
        {"joined emoji of one cell", "a❤\uFE0F\u200D🔥x", U"a❤x   ", U"      ", 1, U"\uFE0F\u200D🔥"},
        {"a flag", "🇫🇷x", {U'🇫', T, U'x', U' ', U' ', U' '}, U"      ", 0, U"🇷"},
        {"two flags", "🇫🇷🇩🇪", {U'🇫', T, U'🇩', T, U' ', U' '}, U"      ", 2, U"🇪"},
        {"three flag letters", "🇫🇷🇩x", {U'🇫', T, U'🇩', U'x', U' ', U' '}, U"      ", 2, U""},
        {"a joiner ends at a line break",
         "👨\u200D\r\nx",
         {U'👨', T, U' ', U' ', U' ', U' '},
         U"x     ",
         0,
         U"\u200D"},
        {"a flag letter in the last column stays alone", "abcde🇫🇷", U"abcde🇫", U"🇷     ", 5, U""},
        {"joined emoji wrapped to the next row",
         "abcde👨\u200D👩x",
         U"abcde ",
         {U'👨', T, U'x', U' ', U' ', U' '},
         5,
         U""},
        {"joined emoji in the last cells",
         "abcd👨\u200D👩x",
         {U'a', U'b', U'c', U'd', U'👨', T},
         U"x     ",
         4,
         U"\u200D👩"},
    };
    for (const auto& row : rows) {
        for (const bool byBytes : {false, true}) {
            screen.Clear();
            byBytes ? WriteByBytes(row.bytes) : Write(row.bytes);
            EXPECT_EQ(Row(0), row.row0) << row.name;
            EXPECT_EQ(Row(1), row.row1) << row.name;
            const std::u32string* marks = screen.MarksAt(row.cell, 0);
            EXPECT_EQ(marks != nullptr ? *marks : U"", row.marks) << row.name;
        }
    }
}

TEST_F(Utf8Screen, BrokenBytesShowAsReplacementCharactersAndNeverHideTheNextOne) {
    WriteByBytes("\xE2\x96"
                 "a\x88\xC0\xAF");
    EXPECT_EQ(Row(0), U"\uFFFDa\uFFFD\uFFFD\uFFFD ");
    // A sequence cut by a line break ends there.
    screen.Clear();
    WriteByBytes("\xE2\r\nb");
    EXPECT_EQ(Row(0), U"\uFFFD     ");
    EXPECT_EQ(Row(1), U"b     ");
}

TEST_F(Utf8Screen, AWindows1252ScreenGivesEveryByteItsOwnCell) {
    screen.SetEncoding(TextEncoding::Windows1252);
    Write("\xE2\x96\x88\x80");
    EXPECT_EQ(Row(0), U"\u00E2\u2013\u02C6\u20AC  ");
    EXPECT_EQ(screen.RowText(0), "\xE2\x96\x88\x80  ");
}

// Text of every kind that runs on over several rows comes out the same whether it is written at
// once, a byte at a time or in pieces that cut its characters.
TEST_F(Utf8Screen, MixedTextOverSeveralRowsLandsTheSameHoweverItIsCut) {
    const std::string text = "ab\xE2\x96\x88\xE2\x96\x88"
                             "e\xCC\x81\xCC\x88x\xE4\xB8\xAD\xE2\x96\x91"
                             "🇫🇷🇩a👨\u200D👩🏃\u200D♀\xE2\x96\x88\xE2\x96"
                             "c\xC0\xAF\xED\xA0\x80\tq\xF0\x9F\x98\x80\xE2\x96\x88\r\n"
                             "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"
                             "\xE2\x96\x88\xE2\x96\x88"
                             "\xCC\x81z";
    screen.SetCols(7);
    screen.SetRows(12);
    // Every cell, every mark and where the cursor stands.
    const auto cells = [this] {
        std::u32string chars;
        std::string marks;
        for (int r = 0; r < screen.Rows(); ++r) {
            chars += Row(r);
            marks += screen.RowUtf8(r) + "\n";
        }
        return std::make_tuple(chars, marks, screen.CursorCol(), screen.CursorRow());
    };
    Write(text);
    const auto whole = cells();
    EXPECT_EQ(std::get<3>(whole), 6);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        screen.Clear();
        for (std::size_t at = 0; at < text.size(); at += piece)
            Write(std::string_view(text).substr(at, piece));
        EXPECT_EQ(cells(), whole) << "pieces of " << piece << " bytes";
    }
}
