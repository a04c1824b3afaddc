// The queue of typed characters, without a window.
#include "console/KeyQueue.h"

#include <gtest/gtest.h>
#include <string>

TEST(KeyQueue, KeepsSixtyFourInTheOrderTypedAcrossReads) {
    KeyQueue queue;
    EXPECT_TRUE(queue.Push('a'));
    EXPECT_TRUE(queue.Push('b'));
    EXPECT_EQ(queue.Take(), 'a');
    // Room freed by a read is used again, behind what still waits.
    std::string typed = "b";
    for (int i = 1; i < KeyQueue::Size; ++i) {
        const char c = static_cast<char>('0' + i % 64);
        ASSERT_TRUE(queue.Push(c)) << i;
        typed += c;
    }
    EXPECT_FALSE(queue.Push('!')) << "the 65th waiting character is dropped";
    EXPECT_EQ(queue.Count(), KeyQueue::Size);

    std::string read;
    while (queue.Count() > 0)
        read += queue.Take();
    EXPECT_EQ(read, typed);
    EXPECT_TRUE(queue.Push('z'));
    EXPECT_EQ(queue.Take(), 'z');
}
