#pragma once

#include "export/ExportGrid.h"

#include <string>

// Terminal text in UTF-8 with 24-bit colours: each run of equal attributes starts with one SGR
// sequence that sets all of them, and each row ends with a reset and a line feed, so that no
// colour reaches past the art. Unwritten cells at the end of a row are left out.
std::string AnsiFromGrid(const ExportGrid& grid);
