#pragma once

#include <string>
#include <vector>

// Where each input of a batch is written: in the folder, under the input's name less its last
// extension, with `extension` (its dot included). Inputs from several folders keep those folders
// under it, from the folder they all share on, so that equal names from different folders stay
// apart. Names are bytes, kept whatever they hold.
std::vector<std::string> BatchOutputNames(const std::vector<std::string>& inputs,
                                          const std::string& folder, const std::string& extension);
