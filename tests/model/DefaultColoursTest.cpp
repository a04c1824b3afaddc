/*
 * Checks how a pair of colours, text then background, is read from a string and written back. Each
 * half may be a colour number or # with six hex digits, in either case, and one bad half makes the
 * whole result empty.
 */
#include "model/DefaultColours.h"

#include <gtest/gtest.h>

TEST(DefaultColours, ColourNumbersAndHexOrNothing) {
    const struct {
        const char* text;
        std::optional<DefaultColours> colours;
    } cases[] = {
        {"1,0", BlackOnWhite},
        {"0,1", WhiteOnBlack},
        {"15,01", LightGreyOnBlack},
        {"#c0c0c0,#000000", LightGreyOnBlack},
        {"#C0C0C0,1", LightGreyOnBlack},
        {"52,#102030", DefaultColours{MakeColor(255, 0, 0), MakeColor(0x10, 0x20, 0x30)}},
        {"98,88", DefaultColours{White, Black}},
        {"99,1", std::nullopt},
        {"100,1", std::nullopt},
        {"-1,1", std::nullopt},
        {"15", std::nullopt},
        {"15,", std::nullopt},
        {",1", std::nullopt},
        {"15,1,2", std::nullopt},
        {" 15,1", std::nullopt},
        {"#c0c0c,#000000", std::nullopt},
        {"#c0c0c0f,1", std::nullopt},
        {"#g0c0c0,1", std::nullopt},
        {"c0c0c0,1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDefaultColours(c.text), c.colours);
    }
}

TEST(DefaultColours, TheTextReadsBack) {
    // Six different channel values show up any swap, and those below 16 show that a leading zero
    // is written, as 1 becomes 01.
    const DefaultColours odd{MakeColor(0x12, 0xab, 0xef), MakeColor(1, 2, 3)};
    EXPECT_EQ(DefaultColoursText(odd), "#12abef,#010203");
    EXPECT_EQ(ParseDefaultColours(DefaultColoursText(odd)), odd);
}
