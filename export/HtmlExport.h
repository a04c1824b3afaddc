#pragma once

#include "export/ExportGrid.h"

#include <string>
#include <string_view>

// One self-contained page: no scripts and no outside resources, a <pre> whose runs of equal
// attributes are spans with inline styles. The title is given in UTF-8 and escaped.
std::string HtmlFromGrid(const ExportGrid& grid, std::string_view title);
