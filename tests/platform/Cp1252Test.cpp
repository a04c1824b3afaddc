/*
 * Checks the conversion between Windows-1252 bytes and QChar in both directions.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(cp1252::FromQString(cp1252::ToQString(all)), all);
}

TEST(Cp1252, KnownCharacters) {
    EXPECT_EQ(cp1252::ToChar(0x80), QChar(0x20AC));
    EXPECT_EQ(cp1252::ToChar(0xA0), QChar(0x00A0));
    EXPECT_EQ(cp1252::ToChar(0xE9), QChar(0x00E9));
    // Windows-1252 leaves 0x81 unassigned; keeping its number lets it survive the round trip.
    EXPECT_EQ(cp1252::ToChar(0x81), QChar(0x0081));
    EXPECT_EQ(cp1252::FromChar(QChar(0x2019)), '\x92');
    EXPECT_EQ(cp1252::FromChar(QChar(0x4E2D)), '?');
    // Byte 0x85 is the ellipsis, so U+0085 has no byte.
    EXPECT_EQ(cp1252::FromChar(QChar(0x0085)), '?');
}
