/*
 * Checks which no-break spaces the encoder turns into plain spaces, by comparing whole encoded
 * lines.
 */
#include "files/PopupEncoder.h"

#include <gtest/gtest.h>

// In "$1\xA0\xA0x" the first no-break space touches the token and changes, while the second stays.
// Tokens match by case, so "$ME" frees nothing, and each replacement keeps the length.
TEST(EncodePopupLine, OnlyNoBreakSpacesTouchingATokenBecomeSpaces) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"$1\xA0hi", "$1 hi"},
        {"hi\xA0$chan", "hi $chan"},
        {"$1\xA0\xA0x", "$1 \xA0x"},
        {"$me\xA0$1", "$me $1"},
        {"$ME\xA0x", "$ME\xA0x"},
        {"$Chan\xA0x", "$Chan\xA0x"},
        {"\xA0$1-\xA0x", " $1-\xA0x"},
        {"x$mey", "x$mey"},
        {"a\xA0"
         "b\xA0"
         "c",
         "a\xA0"
         "b\xA0"
         "c"},
        {"Hi\xA0$me,\xA0it\xA0is\xA0$time\xA0now", "Hi $me,\xA0it\xA0is $time now"},
        {"\xA0%chan\xA0%c9\xA0$+\xA0$fulldate\xA0", " %chan %c9 $+ $fulldate "},
        {"\xA0%me\xA0", "\xA0%me\xA0"},
    };
    for (const auto& c : cases) {
        const std::string out = EncodePopupLine(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(out.size(), c.in.size());
    }
}
