#pragma once

#include "model/ControlCodes.h"
#include "model/PopupArrays.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Where the reader stands in the working lines, and what the last colour code selected.
struct ScanState {
    std::int32_t Line = 0;
    // 1-based position of the next character in the current line.
    std::int32_t Column = 1;
    bool LineStarted = false;
    bool AtEnd = false;
    char Current = 0;
    std::string ForeDigits = "1";
    std::string BackDigits = "0";
    std::string PassOn;
};

// The number a colour code's digits name; leading zeros count for nothing.
std::int32_t DecimalValue(const std::string& digits);

// Reads the working lines as one stream of characters and parses colour codes in it. Stepping to
// the next line writes the line break through the given callback.
class CodeScanner {
public:
    CodeScanner(const PopupLineArray& lines, ScanState& state,
                std::function<void()> writeLineBreak);

    // The next character, or byte 0 once the popup's first empty line or the end of the lines is
    // reached; an empty line of art reads as its line break alone.
    char ReadPopupChar();

    // Called with Current at a colour code byte: reads its digits and the character after them.
    // The end of a line ends a code as a terminator does, so nothing of the next line is taken
    // into it and nothing is shown before that line's own start.
    void ParseColorCode();

    // Called with Current just read as text: Current and the text after it up to the next code or
    // the end of its line, read at once; Current ends as the last character of it.
    std::string_view ReadTextRun();

private:
    std::string_view CurrentLine() const { return line_; }
    // The reader steps onto line `line`.
    void StandOn(std::int32_t line);
    bool LineUsedUp() const;
    // Reads into Current unless the line is used up; false at the end of the line.
    bool ReadWithinLine();
    void Follower(char c);

    const PopupLineArray& lines_;
    ScanState& state_;
    // The line the reader stands on, and whether the popup or the art holds it, read from the
    // lines at each step to the next line rather than at each character; the lines do not change
    // while they are read.
    std::string_view line_;
    bool pastTheEnd_ = false;
    std::function<void()> writeLineBreak_;
};
