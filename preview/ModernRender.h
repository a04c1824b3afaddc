#pragma once

#include "model/DefaultColours.h"
#include "model/PopupArrays.h"

#include <string>

class RenderTarget;

// Writes line `index` of the prepared lines at the target's cursor under today's rules: the
// nick, the line with its codes consumed and its text in the style they set, the line break, and
// back to the style every line starts with. False when the popup ends after it: as in the
// classic preview, at the first empty line after line 0. A line starts in the `start` colours,
// which a reset and colour 99 give back. Monochrome shows every colour as black on white,
// reversed or not.
bool RenderModernLine(RenderTarget& target, const PopupLineArray& lines, int index,
                      const std::string& nick, bool monochrome, const DefaultColours& start);
