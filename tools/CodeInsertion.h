#pragma once

#include "model/Palette.h"
#include "model/PopupDocument.h"

#include <string>
#include <string_view>

// Puts the text into the caret's line at the caret (in front of a selection, which stays) and
// leaves the caret right after it with nothing selected. No line break is added or removed.
void InsertAtCaret(PopupDocument& document, std::string_view text);

// Removes the byte in front of the caret, never joining a line with the one before it.
void DeleteBeforeCaret(PopupDocument& document);

// The codes the insertion buttons write, colours taken from the picker.
std::string PaintCode(ColorValue foreground, ColorValue background);
std::string FpaintCode(ColorValue foreground);
