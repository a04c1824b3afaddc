#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The record that art files carry after their last byte of art: who made the piece, what it is
// called, how wide its screen is and how it is shown. Texts are as the file holds them, code page
// 437 bytes with the padding taken off.
struct SauceRecord {
    std::string title;
    std::string author;
    std::string group;
    // CCYYMMDD.
    std::string date;
    std::uint8_t dataType = 1;
    std::uint8_t fileType = 1;
    // For character art: the width in columns and the number of rows.
    std::uint16_t tinfo1 = 0;
    std::uint16_t tinfo2 = 0;
    std::uint16_t tinfo3 = 0;
    std::uint16_t tinfo4 = 0;
    std::uint8_t flags = 0;
    // The font's name, as "IBM VGA".
    std::string tinfoS;
    std::vector<std::string> comments;

    // Blink shows as a bright background instead of blinking.
    bool IceColours() const { return (flags & 1) != 0; }
    // The font is the VGA or EGA font of code page 437 ("IBM VGA", "IBM EGA43", "IBM VGA 437"),
    // so the bytes are that code page even where they happen to read as UTF-8.
    bool NamesCodePage437Font() const;
    bool operator==(const SauceRecord&) const = default;
};

// A file cut into its art and its record. The art ends at the first end-of-file byte (26), the
// comments or the record, whichever comes first: the size the record claims is not believed, and
// comments that do not fit before it are left out rather than read from the art.
struct SaucedFile {
    std::string_view art;
    std::optional<SauceRecord> sauce;
};
SaucedFile SplitSauce(std::string_view bytes);

// The end-of-file byte, the comments and the record, for art of `artSize` bytes. Texts longer
// than their fields are cut, at most 255 comments are written.
std::string SauceBytes(const SauceRecord& record, std::size_t artSize);
