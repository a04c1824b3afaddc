#pragma once

#include "model/Palette.h"
#include "model/PopupDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Puts the text into the caret's line at the caret (in front of a selection, which stays) and
// leaves the caret right after it with nothing selected. No line break is added or removed.
void InsertAtCaret(PopupDocument& document, std::string_view text);

// Removes the byte in front of the caret, never joining a line with the one before it.
void DeleteBeforeCaret(PopupDocument& document);

// The rest of the caret's line, after the caret.
std::string TextAfterCaret(const PopupDocument& document);

// The codes the insertion buttons write, colours taken from the picker, for insertion in front
// of `following`: that text reads the same after the code as it did before.
std::string PaintCode(ColorValue foreground, ColorValue background, std::string_view following);
std::string FpaintCode(ColorValue foreground, std::string_view following);

// A colour code of palette indices, for insertion in front of `following` by the same rule.
std::string ColourCode(std::int32_t foreground, std::optional<std::int32_t> background,
                       std::string_view following);
