#include "cells/NearestColour.h"

#include "model/ModernPalette.h"

#include <gtest/gtest.h>

#include <array>

TEST(NearestColour, EveryPaletteColourFindsItselfOrAnEqualTwin) {
    const NearestColour modern(ModernColorCount);
    for (int i = 0; i < ModernColorCount; ++i)
        EXPECT_EQ(ModernIndexToColor(modern.Index(ModernIndexToColor(i))), ModernIndexToColor(i))
            << i;
}

TEST(NearestColour, ShadesGoWhereTheEyePutsThem) {
    const NearestColour classic(16);
    struct Case {
        ColorValue colour;
        int index;
    };
    // Dark navy is blue (2), not black; a light grey near 0xD0 is the palette's light grey (15);
    // a pale yellow is yellow (8); a deep red is maroon (5).
    const std::array cases{Case{MakeColor(0, 0, 110), 2}, Case{MakeColor(205, 205, 205), 15},
                           Case{MakeColor(250, 245, 110), 8}, Case{MakeColor(120, 5, 10), 5}};
    for (const Case& c : cases)
        EXPECT_EQ(classic.Index(c.colour), c.index) << std::hex << c.colour;
}

TEST(NearestColour, AChosenSubsetIsAllThatIsUsed) {
    const std::array<int, 2> blackAndWhite{1, 0};
    const NearestColour subset(blackAndWhite);
    EXPECT_EQ(subset.Index(MakeColor(128, 0, 0)), 1);
    EXPECT_EQ(subset.Index(MakeColor(230, 230, 230)), 0);
    const NearestColour none{std::span<const int>{}};
    EXPECT_EQ(none.Index(MakeColor(10, 200, 30)), 0);
}
