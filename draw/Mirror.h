#pragma once

// The character that shows a glyph mirrored left to right (or top to bottom): half blocks,
// quadrants, box corners and tees, slashes and brackets. Others come back as they are.
char32_t MirroredHorizontally(char32_t character);
char32_t MirroredVertically(char32_t character);
