#include "ansi/Sauce.h"

#include <gtest/gtest.h>

namespace {

SauceRecord Sample() {
    SauceRecord record;
    record.title = "Cold Harbour";
    record.author = "ansimaker";
    record.group = "blocktronics";
    record.date = "19960415";
    record.tinfo1 = 132;
    record.tinfo2 = 40;
    record.flags = 1;
    record.tinfoS = "IBM VGA";
    record.comments = {"first comment", "second"};
    return record;
}

} // namespace

TEST(Sauce, WhatIsWrittenIsReadBackAndTheArtEndsBeforeIt) {
    const std::string art = "\x1b[31mhello";
    const std::string bytes = art + SauceBytes(Sample(), art.size());
    const SaucedFile file = SplitSauce(bytes);
    EXPECT_EQ(file.art, art);
    ASSERT_TRUE(file.sauce);
    EXPECT_EQ(*file.sauce, Sample());
    EXPECT_TRUE(file.sauce->IceColours());
}

TEST(Sauce, NoRecordLeavesTheArtUpToTheEndOfFileByte) {
    const SaucedFile file = SplitSauce("art\x1a"
                                       "garbage after the end");
    EXPECT_EQ(file.art, "art");
    EXPECT_FALSE(file.sauce);
}

// Records that lie: a size the file does not have, more comments than there are bytes, comments
// that are not there. The record is read, the art is never eaten, nothing is read outside.
TEST(Sauce, RecordsThatLieAboutTheirSizeKeepTheArt) {
    const std::string art = "ABC";
    std::string record = SauceBytes(Sample(), 999999).substr(1);
    // Comments claimed, but the block starts inside the art or is missing altogether.
    record = record.substr(record.find("SAUCE00"));
    record[104] = static_cast<char>(200);
    const std::string lying = art + record;
    const SaucedFile many = SplitSauce(lying);
    EXPECT_EQ(many.art, art);
    ASSERT_TRUE(many.sauce);
    EXPECT_TRUE(many.sauce->comments.empty());
    EXPECT_EQ(many.sauce->title, "Cold Harbour");

    record[104] = 1;
    const std::string notComments(64 + 5, 'x');
    const std::string missing = notComments + record;
    EXPECT_EQ(SplitSauce(missing).art, notComments);

    // A record alone, and one cut short.
    EXPECT_EQ(SplitSauce(record).art, "");
    EXPECT_FALSE(SplitSauce(record.substr(1)).sauce);
}

TEST(Sauce, LongTextsAreCutToTheirFields) {
    SauceRecord record;
    record.title = std::string(50, 't');
    record.comments.assign(300, "c");
    const std::string bytes = SauceBytes(record, 0);
    const SaucedFile file = SplitSauce(bytes);
    ASSERT_TRUE(file.sauce);
    EXPECT_EQ(file.sauce->title, std::string(35, 't'));
    EXPECT_EQ(file.sauce->comments.size(), 255u);
    EXPECT_EQ(file.art, "");
}
