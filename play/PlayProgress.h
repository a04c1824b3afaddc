#pragma once

#include "play/Pace.h"

#include <cstdint>
#include <optional>
#include <string>

// How long the lines left should take: at a fixed rate, the rate says; otherwise the pace the
// server has kept so far. Nothing before a line has been taken.
std::optional<std::int64_t> SecondsLeft(const PaceSettings& pace, std::size_t linesTaken,
                                        std::int64_t playingMs, std::size_t linesLeft);

// "line 50 of 200, about 1 min 15 s left".
std::string ProgressText(std::size_t line, std::size_t lines, std::optional<std::int64_t> seconds);
