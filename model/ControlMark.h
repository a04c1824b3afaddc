#pragma once

// Byte 127 and the C1 controls U+0080..U+009F (in Windows-1252 the five bytes the code page leaves
// undefined) are whole characters of a document that no face has a glyph for. The preview draws
// each in one cell as its face's sign for a missing glyph, a box; the editor draws a box in the
// cell, and text written for other programs holds this box, so that none of them is taken for
// broken bytes (U+FFFD) or acted on as a control.
namespace controlmark {

constexpr bool IsMarked(char32_t c) {
    return c >= 0x7F && c < 0xA0;
}

// WHITE VERTICAL RECTANGLE, the shape of a face's sign for a missing glyph.
inline constexpr char32_t Mark = 0x25AF;

} // namespace controlmark
