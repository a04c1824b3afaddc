/*
 * Estimates the time a play still needs from its progress so far and its pace settings, and words
 * the result for display.
 */
#include "play/PlayProgress.h"

#include <algorithm>
#include <cmath>

std::optional<std::int64_t> SecondsLeft(const PaceSettings& pace, std::size_t linesTaken,
                                        std::int64_t playingMs, std::size_t linesLeft) {
    double seconds = 0;
    // The average so far: 10 lines in 20000 ms with 30 left gives 60 s.
    if (linesTaken > 0 && playingMs > 0)
        seconds = static_cast<double>(playingMs) / 1000.0 / static_cast<double>(linesTaken) *
                  static_cast<double>(linesLeft);
    else if (pace.automatic)
        return std::nullopt;
    // A fixed rate sets the least time, so the larger value wins: 30 lines at 2 a second take at
    // least 15 s.
    if (!pace.automatic && pace.linesPerSecond > 0)
        seconds = std::max(seconds, static_cast<double>(linesLeft) / pace.linesPerSecond);
    return static_cast<std::int64_t>(std::ceil(seconds));
}

std::string ProgressText(std::size_t line, std::size_t lines, std::optional<std::int64_t> seconds) {
    std::string text = "line " + std::to_string(line) + " of " + std::to_string(lines);
    if (!seconds)
        return text;
    const std::int64_t minutes = *seconds / 60;
    text += ", about ";
    if (minutes > 0)
        text += std::to_string(minutes) + " min ";
    return text + std::to_string(*seconds % 60) + " s left";
}
