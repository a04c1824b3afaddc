#pragma once

#include "cli/CommandLine.h"

#include <cstdio>

// Exit statuses of the command line.
inline constexpr int ExitConverted = 0;
// A file failed, was skipped, or lost lines on the way.
inline constexpr int ExitNotAllWhole = 1;
inline constexpr int ExitUsage = 2;

// Converts every input, going on after a file fails: errors name the file and the reason on
// err, a batch's summary goes to out, and a progress line to err when it is a terminal. Only a
// picture needs an application object, and makes one without a display when there is none.
// Returns the exit status.
int RunConvert(const ConvertOptions& options, std::FILE* out, std::FILE* err, bool progress);
