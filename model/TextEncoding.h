#pragma once

#include <cstdint>

// How a document's bytes are read as characters. Windows-1252 gives every byte one character;
// UTF-8 gives today's IRC text, where a character may take up to four bytes.
enum class TextEncoding : std::uint8_t { Windows1252, Utf8 };
