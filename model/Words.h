#pragma once

#include "model/TextEncoding.h"

#include <cstddef>
#include <string_view>

// Words of one line of a document, found on whole characters in either encoding, by the rules of
// desktop text fields: a run of punctuation is a word of its own, spaces (the no-break space
// among them) only separate, and every other character (letters, digits, art, formatting codes)
// belongs to a word. Columns are byte offsets at character boundaries.
namespace words {

// Where Ctrl+Right goes: past the word or run of punctuation at the column and the spaces after.
std::size_t NextStart(std::string_view line, std::size_t at, TextEncoding encoding);
// Where Ctrl+Left goes: back over spaces, then over the word or run of punctuation before them.
std::size_t PreviousStart(std::string_view line, std::size_t at, TextEncoding encoding);

struct Span {
    std::size_t from;
    std::size_t to;
};
// What a double-click on the character at the column selects: its word, run of punctuation or
// run of spaces; at a space after a word, or at the end of the line, the word before it.
Span Around(std::string_view line, std::size_t at, TextEncoding encoding);

} // namespace words
