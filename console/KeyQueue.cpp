/*
 * Keeps waiting characters packed from index 0, so Take moves the remaining ones down after each
 * read.
 */
#include "console/KeyQueue.h"

#include <cstring>

bool KeyQueue::Push(char c) {
    if (count_ >= Size)
        return false;
    keys_[static_cast<std::size_t>(count_++)] = c;
    return true;
}

char KeyQueue::Take() {
    const char c = keys_[0];
    std::memmove(keys_.data(), keys_.data() + 1, static_cast<std::size_t>(--count_));
    return c;
}
