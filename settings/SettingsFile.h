#pragma once

#include "settings/Identity.h"

#include <string>

// Three lines in the working directory: the own nick, the "$1" nick and the channel.
inline const std::string SettingsFileName = "Tintrow.set";

// Reads the file, applies the channel default and builds the fixed-width fields. Never reports
// an error: what cannot be read is empty, and a file that cannot be opened empties the nick.
void ReadSettings(Identity& identity, const std::string& path = SettingsFileName);

// Writes the three values as typed, each followed by CR LF, replacing the file only when all of
// it is written; raises io::EInOutError on failure.
void WriteSettings(const std::string& nick, const std::string& target, const std::string& channel,
                   const std::string& path = SettingsFileName);
