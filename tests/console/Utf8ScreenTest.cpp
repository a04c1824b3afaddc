// The screen's cells hold characters: what UTF-8 bytes become, one byte at a time or all at once.
#include "console/Screen.h"

#include <gtest/gtest.h>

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
    TScreen screen;
};

constexpr char32_t T = TScreen::WideTail;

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

TEST_F(Utf8Screen, AWideCharacterNeverStraddlesTwoRows) {
    Write("abcde\xE4\xB8\xAD");
    EXPECT_EQ(Row(0), U"abcde ");
    EXPECT_EQ(Row(1), std::u32string({U'\u4E2D', T, U' ', U' ', U' ', U' '}));
    EXPECT_EQ(screen.CursorCol(), 2);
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
