#pragma once

#include "model/PopupArrays.h"

#include <string>

class TColorConsole;
struct TextRec;

// Writes line `index` of the prepared lines at the console's cursor under today's rules: the
// nick, the line with its codes consumed and its text in the style they set, the line break, and
// back to the style every line starts with. False when the popup ends after it: as in the
// classic preview, at the first empty line after line 0. Monochrome shows every colour as black
// on white, reversed or not.
bool RenderModernLine(TColorConsole& console, TextRec& output, const PopupLineArray& lines,
                      int index, const std::string& nick, bool monochrome);
