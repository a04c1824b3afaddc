/*
 * Checks the conversions between colour values and colour codes in each direction, and that the
 * two are not exact inverses.
 */
#include "model/Palette.h"

#include <gtest/gtest.h>

TEST(Palette, IndexToColor) {
    // Red is the low byte, so code 4 gives 0x000000FF. A code outside 0 to 15 comes back as its
    // own bits: 16 as 0x10.
    const struct {
        std::int32_t index;
        ColorValue color;
    } cases[] = {{0, 0x00FFFFFF},  {1, 0x00000000},  {2, 0x00800000},  {4, 0x000000FF},
                 {7, 0x000099FF},  {8, 0x0000FFFF},  {12, 0x00FF0000}, {15, 0x00C0C0C0},
                 {16, 0x00000010}, {50, 0x00000032}, {99, 0x00000063}, {-1, 0xFFFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(MircIndexToColor(c.index), c.color) << c.index;
}

TEST(Palette, ColorToIndex) {
    // A colour without a code gives its own value: 0x000099FF is 39423, although code 7 shows as
    // that colour.
    const struct {
        ColorValue color;
        std::int32_t index;
    } cases[] = {{0x00FFFFFF, 0},  {0x00000000, 1},  {0x00008080, 7},       {0x000099FF, 39423},
                 {0x00808080, 14}, {0x00C0C0C0, 15}, {0x00123456, 0x123456}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorToMircIndex(c.color), c.index) << std::hex << c.color;
}

TEST(Palette, EveryPickerCellHasItsCodeAndOliveShowsAsOrange) {
    const std::int32_t expected[16] = {1, 5, 3, 7, 2, 6, 10, 15, 14, 4, 9, 8, 12, 13, 11, 0};
    for (int cell = 0; cell < 16; ++cell)
        EXPECT_EQ(ColorToMircIndex(PickerColors[cell]), expected[cell]) << cell;
    EXPECT_EQ(PickerColorOnScreen(Olive), Orange);
    EXPECT_EQ(PickerColorOnScreen(Black), Black);
    EXPECT_EQ(MircIndexToColor(ColorToMircIndex(Olive)), PickerColorOnScreen(Olive));
}
