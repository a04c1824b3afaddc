#pragma once

#include "model/PopupArrays.h"

#include <string>

class TColorConsole;
struct TextRec;

// Writes the prepared lines into the console under today's rules: each line after the nick, in
// the lines and end-of-popup layout of the classic preview, its codes consumed and its text in
// the style they set. Monochrome shows every colour as black on white, reversed or not.
void RenderModern(TColorConsole& console, TextRec& output, const PopupLineArray& lines,
                  const std::string& nick, bool monochrome);
