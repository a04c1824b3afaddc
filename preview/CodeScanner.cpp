/*
 * Walks the lines through a ScanState shared with the caller, one character or one run of text at
 * a time. ReadPopupChar alone steps to the next line; the colour parser goes through
 * ReadWithinLine, which stops at the line's end instead. A parsed code leaves its numbers in
 * ForeDigits and BackDigits, and text read beyond it in PassOn.
 */
#include "preview/CodeScanner.h"

#include "model/ControlCodes.h"

std::int32_t DecimalValue(const std::string& digits) {
    std::int32_t value = 0;
    for (const char d : digits)
        value = value * 10 + (d - '0');
    return value;
}

CodeScanner::CodeScanner(const PopupLineArray& lines, ScanState& state,
                         std::function<void()> writeLineBreak)
    : lines_(lines)
    , state_(state)
    , writeLineBreak_(std::move(writeLineBreak)) {
    StandOn(state.Line);
}

void CodeScanner::StandOn(std::int32_t line) {
    const auto index = static_cast<std::size_t>(line);
    line_ = lines_[index];
    pastTheEnd_ = index >= lines_.size() || (index > 0 && lines_.EndsAfter(index - 1));
}

char CodeScanner::ReadPopupChar() {
    state_.LineStarted = false;
    if (state_.AtEnd)
        return 0;
    // After the last character of a three-character line Column is 4, so the step to the next line
    // waits for the following call. The break is written even when that step leads past the end.
    if (static_cast<std::int32_t>(CurrentLine().size()) < state_.Column) {
        state_.Column = 1;
        StandOn(++state_.Line);
        writeLineBreak_();
        state_.LineStarted = true;
    }
    char result = 0;
    // An empty line also yields byte 0; only AtEnd tells the two apart.
    if (pastTheEnd_)
        state_.AtEnd = true;
    else if (!CurrentLine().empty())
        result = CurrentLine()[static_cast<std::size_t>(state_.Column - 1)];
    ++state_.Column;
    return result;
}

std::string_view CodeScanner::ReadTextRun() {
    // Past the end Current is no character of a line.
    if (state_.AtEnd)
        return {&state_.Current, 1};
    const std::string_view line = CurrentLine();
    // Column is 1-based and already one past Current, hence the 2: with Current at index 4, Column
    // is 6.
    const auto start = static_cast<std::size_t>(state_.Column - 2);
    auto end = start + 1;
    while (end < line.size() && !codes::IsCode(line[end]))
        ++end;
    state_.Column = static_cast<std::int32_t>(end) + 1;
    state_.Current = line[end - 1];
    return line.substr(start, end - start);
}

bool CodeScanner::LineUsedUp() const {
    return state_.AtEnd || state_.Line >= static_cast<std::int32_t>(lines_.size()) ||
           static_cast<std::int32_t>(CurrentLine().size()) < state_.Column;
}

bool CodeScanner::ReadWithinLine() {
    if (LineUsedUp()) {
        // Nothing is left in Current for the renderer to process again.
        state_.Current = 0;
        return false;
    }
    state_.Current = ReadPopupChar();
    return true;
}

void CodeScanner::Follower(char c) {
    // A code byte stays out of PassOn and remains in Current, where it can still be processed as a
    // code.
    if (!codes::IsCode(c) && !state_.AtEnd)
        state_.PassOn += c;
}

void CodeScanner::ParseColorCode() {
    state_.PassOn.clear();
    const auto lone = [this] {
        // Yellow on white, not the line-start pair.
        state_.ForeDigits = "8";
        state_.BackDigits = "0";
    };
    if (!ReadWithinLine()) {
        lone();
        return;
    }
    char c = state_.Current;
    if (!IsDigit(c)) {
        lone();
        Follower(c);
        return;
    }
    // From here a code without a background leaves BackDigits as the previous code set it.
    state_.ForeDigits = std::string(1, c);
    if (!ReadWithinLine())
        return;
    c = state_.Current;
    if (codes::IsCode(c))
        return;
    if (IsDigit(c)) {
        state_.ForeDigits += c;
        if (!ReadWithinLine())
            return;
        c = state_.Current;
    }
    if (c != ',') {
        Follower(c);
        return;
    }
    // The comma belongs to the code only when a digit follows it.
    if (!ReadWithinLine()) {
        state_.PassOn = ",";
        return;
    }
    c = state_.Current;
    if (!IsDigit(c)) {
        // For "4,x" PassOn becomes ",x", the comma first to keep the order of the text.
        state_.PassOn = ",";
        Follower(c);
        return;
    }
    state_.BackDigits = std::string(1, c);
    if (!ReadWithinLine())
        return;
    c = state_.Current;
    // A second background digit ends the code with nothing read beyond it: in "4,12x" the x waits
    // for the next read, in "4,1x" it goes to PassOn.
    if (IsDigit(c))
        state_.BackDigits += c;
    else
        Follower(c);
}
