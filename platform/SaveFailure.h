#pragma once

#include <functional>
#include <string>

// Runs the writing of the file at `path`. A failure of the file is raised again as one message:
// its own words first, then the file's name and, where the file could not be created, why
// ("File not found: cannot create file /x/y.mcl: no such folder", "Disk full: /x/y.col could not
// be written"). Anything else it raises, such as a stop, passes as it is.
void WriteNamingFailures(const std::string& path, const std::function<void()>& write);
