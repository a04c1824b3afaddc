#pragma once

#include "model/Palette.h"

#include <cstdint>

// The colours a colour code can name under today's rules: the sixteen of the classic palette,
// then the extended 16..98. Index 99 names no colour: it is the default.
inline constexpr int ModernColorCount = 99;
inline constexpr int DefaultColorIndex = 99;

// The colour of an index 0..98.
ColorValue ModernIndexToColor(int index);
