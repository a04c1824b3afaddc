#pragma once

#include <array>

// The characters typed into a console and not read yet, oldest first. A character that finds
// the queue full is dropped without a sound.
class KeyQueue {
public:
    static constexpr int Size = 64;

    int Count() const { return count_; }
    // False when the queue was full and the character is dropped.
    bool Push(char c);
    // The oldest character, taken out; the queue must hold one.
    char Take();

private:
    std::array<char, Size> keys_{};
    int count_ = 0;
};
