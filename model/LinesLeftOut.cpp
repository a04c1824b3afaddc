/*
 * LinesAfterPopup finds where the popup stops and counts what follows; the other functions put
 * such results into words for the user.
 */
#include "model/LinesLeftOut.h"

#include <algorithm>

#include "model/PopupArrays.h"

LinesLeftOut LinesAfterPopup(const PopupDocument& document) {
    LinesLeftOut leftOut;
    while (leftOut.lastLine + 1 < PopupLineCapacity &&
           !document.GetLine(leftOut.lastLine + 1).empty())
        ++leftOut.lastLine;
    int lastText = document.LineCount() - 1;
    while (lastText > leftOut.lastLine && document.GetLine(lastText).empty())
        --lastText;
    leftOut.count = lastText - leftOut.lastLine;
    if (leftOut.count > 0)
        leftOut.reason = leftOut.lastLine + 1 == PopupLineCapacity
                             ? LinesLeftOut::Reason::Capacity
                             : LinesLeftOut::Reason::EmptyLine;
    return leftOut;
}

std::string Grouped(long long number) {
    std::string digits = std::to_string(number);
    // Commas go in from the right, so the positions still to come stay valid: 1234567 becomes
    // 1234,567 and then 1,234,567. A minus sign raises the limit to 1, so -123 gets none.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3;
         at > (digits.front() == '-' ? 1 : 0); at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string LinesText(int count) {
    return Grouped(count) + (count == 1 ? " line" : " lines");
}

std::string WhyLeftOut(const LinesLeftOut& leftOut) {
    if (leftOut.reason == LinesLeftOut::Reason::Capacity)
        return "a popup holds at most " + LinesText(PopupLineCapacity);
    return "a popup ends at its first empty line, line " + Grouped(leftOut.lastLine + 2);
}

std::string LineNumbersText(std::span<const int> lines) {
    constexpr std::size_t Named = 10;
    const std::size_t named = std::min(lines.size(), Named);
    std::string numbers;
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            numbers += i + 1 == named && lines.size() <= Named ? " and " : ", ";
        numbers += std::to_string(lines[i]);
    }
    if (lines.size() > Named)
        numbers += " and " + std::to_string(lines.size() - Named) + " more";
    return numbers;
}
