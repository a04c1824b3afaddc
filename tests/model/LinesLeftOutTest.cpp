/*
 * Checks where a popup ends, why it ends there and how far the text left out after it reaches,
 * then the messages built from that result.
 */
#include "model/LinesLeftOut.h"
#include "tests/support/StringDocument.h"

#include <gtest/gtest.h>

TEST(LinesAfterPopup, CountsTheLinesWithTextAfterThePopup) {
    using R = LinesLeftOut::Reason;
    std::string lines101;
    for (int i = 0; i < 101; ++i)
        lines101 += "x\r\n";
    const struct {
        std::string text;
        R reason;
        int lastLine;
        int count;
    } cases[] = {
        {"", R::None, 0, 0},
        {"one\r\ntwo\r\n\r\n", R::None, 1, 0},
        {"one\r\n\r\nthree", R::EmptyLine, 0, 2},
        {"\r\nx", R::None, 1, 0},
        {"\r\nx\r\n\r\n\r\ny\r\n\r\n", R::EmptyLine, 1, 3},
        {lines101, R::None, 100, 0},
        {lines101 + "\r\nmore", R::Capacity, 100, 2},
    };
    for (const auto& c : cases) {
        const LinesLeftOut leftOut = LinesAfterPopup(StringDocument(c.text));
        EXPECT_EQ(leftOut.reason, c.reason) << c.text;
        EXPECT_EQ(leftOut.lastLine, c.lastLine) << c.text;
        EXPECT_EQ(leftOut.count, c.count) << c.text;
    }
    EXPECT_EQ(WhyLeftOut(LinesAfterPopup(StringDocument("a\r\nb\r\n\r\nc"))),
              "a popup ends at its first empty line, line 3");
    // Counts read as people write them, in every message that names lines.
    const struct {
        int count;
        const char* text;
    } counts[] = {
        {1, "1 line"}, {999, "999 lines"}, {1000, "1,000 lines"}, {1000000, "1,000,000 lines"}};
    for (const auto& c : counts)
        EXPECT_EQ(LinesText(c.count), c.text);
}
