#pragma once

#include "cli/CommandLine.h"

#include <cstdio>

// Plays the file into the channel and says on err how it went, with a progress line there when
// it is a terminal. Returns the exit status: 0 when every line is in the channel, 1 when the play
// stopped, was refused or lost its connection, 2 for options that cannot be used.
int RunPlay(const PlayOptions& options, std::FILE* err, bool progress);
