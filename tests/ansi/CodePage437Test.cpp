/*
 * Checks the two directions of the code page 437 mapping against each other. Chosen glyphs pin
 * byte to character first, and the loop then sends the bytes 1 to 255 out and back, so two bytes
 * sharing a character would fail.
 */
#include "ansi/CodePage437.h"

#include <gtest/gtest.h>

TEST(CodePage437, ArtGlyphsBecomeTheirUnicodeTwins) {
    const std::pair<unsigned char, char32_t> cases[] = {
        {0xDF, U'▀'}, {0xDC, U'▄'}, {0xDB, U'█'}, {0xDD, U'▌'}, {0xDE, U'▐'},      {0xB0, U'░'},
        {0xB1, U'▒'}, {0xB2, U'▓'}, {0xC4, U'─'}, {0xB3, U'│'}, {0xC9, U'╔'},      {0xBC, U'╝'},
        {0xFE, U'■'}, {0x7F, U'⌂'}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'},      {0x0F, U'☼'},
        {0x1F, U'▼'}, {0x41, U'A'}, {0x82, U'é'}, {0xE1, U'ß'}, {0xFF, U'\u00A0'}, {0x00, U' '},
    };
    for (const auto& [byte, character] : cases)
        EXPECT_EQ(Cp437ToUnicode(byte), character) << int(byte);
}

TEST(CodePage437, EveryGlyphGoesBackToItsByte) {
    // Zero stays out: it becomes a space, as byte 0x20 does, and a space can go back to one byte.
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t character = Cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(UnicodeToCp437(character), static_cast<unsigned char>(byte)) << byte;
    }
    EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
    EXPECT_EQ(UnicodeToCp437(U'\0'), std::nullopt);
    EXPECT_EQ(UnicodeToCp437(U'漢'), std::nullopt);
}
