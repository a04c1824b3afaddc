// Wrapping a selection: each line's selected part on its own, the colours in force at its start
// brought back after a colour, whatever bytes the encoding gives a character.
#include "tools/SelectionFormatting.h"

#include <gtest/gtest.h>

// Positions are a line and a byte column: the three-byte euro sign runs from 2 to 5 in the UTF-8
// case, its single byte from 1 to 2 in Windows-1252. The expected string replaces only the
// selected part, line breaks included, and empty parts get no codes. Restored colours have two
// digits each: in the text that sets 9,3 they come back as 09,03, so the "1" standing after the
// selection cannot join the number.
TEST(WrapSelection, WrapsEachLinesPartOnItsOwn) {
    const struct {
        const char* name;
        std::string text;
        TextPosition from, to;
        SelectionFormat format;
        std::string wrapped;
    } cases[] = {
        {"bold in one line",
         "a bc d",
         {0, 2},
         {0, 4},
         SelectionFormat::Bold,
         "\x02"
         "bc\x02"},
        {"underline over two lines",
         "ab\r\ncd",
         {0, 1},
         {1, 1},
         SelectionFormat::Underline,
         "\x1f"
         "b\x1f\r\n\x1f"
         "c\x1f"},
        {"an empty line and an end at a line's start stay empty",
         "ab\r\n\r\ncd",
         {0, 1},
         {2, 0},
         SelectionFormat::Italic,
         "\x1d"
         "b\x1d\r\n\r\n"},
        {"codes at the edges are wrapped with the text",
         "\x02xy\x02",
         {0, 0},
         {0, 4},
         SelectionFormat::Bold,
         "\x02\x02xy\x02\x02"},
        {"paint restores the colours in force",
         "\x03"
         "9,3ab1",
         {0, 5},
         {0, 6},
         SelectionFormat::Paint,
         "\x03"
         "7,1b\x03"
         "09,03"},
        {"each line restores its own colours, a line starting black on white",
         "\x03"
         "4x\r\nyz",
         {0, 2},
         {1, 1},
         SelectionFormat::Paint,
         "\x03"
         "7,1x\x03"
         "04,00\r\n\x03"
         "7,1y\x03"
         "01,00"},
        {"fpaint after a lone code",
         "\x03q!",
         {0, 2},
         {0, 3},
         SelectionFormat::Fpaint,
         "\x03"
         "7!\x03"
         "08,00"},
        {"UTF-8 characters of several bytes",
         "\xc3\xa9\xe2\x82\xac.",
         {0, 2},
         {0, 5},
         SelectionFormat::StrikeThrough,
         "\x1e\xe2\x82\xac\x1e"},
        {"Windows-1252 characters of one byte",
         "\xe9\x80.",
         {0, 1},
         {0, 2},
         SelectionFormat::Reverse,
         "\x16\x80\x16"},
    };
    for (const auto& c : cases) {
        EditorText text;
        text.Reset(c.text);
        // Olive and Black are passed for every format, but only the colours use them: Paint opens
        // with 7,1 and Fpaint with 7.
        EXPECT_EQ(WrapSelection(text, c.from, c.to, c.format, Olive, Black), c.wrapped) << c.name;
    }
}
