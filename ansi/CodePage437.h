#pragma once

#include <optional>

// The characters of the DOS code page that ANSI art is drawn in. Every byte is a glyph on the
// screens the art was made for, the control range and 127 included: a smiling face, a heart, a
// house, as the video card's font shows them.
char32_t Cp437ToUnicode(unsigned char byte);

// The byte that shows the character; none when the code page has no glyph for it.
std::optional<unsigned char> UnicodeToCp437(char32_t character);
