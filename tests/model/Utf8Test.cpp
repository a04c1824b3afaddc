#include "model/Utf8.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Every character a stream of bytes reads as, fed one byte at a time as a text device gets them.
std::u32string Streamed(std::string_view bytes) {
    utf8::StreamDecoder decoder;
    std::u32string out;
    const auto put = [&](char32_t c) { out += c; };
    for (const char b : bytes)
        decoder.Feed(static_cast<unsigned char>(b), put);
    decoder.Flush(put);
    return out;
}

// The same bytes read character by character from a buffer, as the editor reads a line.
std::u32string Decoded(std::string_view bytes) {
    std::u32string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Decoded d = utf8::DecodeAt(bytes, at);
        out += d.character;
        at += static_cast<std::size_t>(d.length);
    }
    return out;
}

} // namespace

// Each broken piece is one replacement character and never swallows the good byte after it.
TEST(Utf8, StrictDecodingReadsBrokenPiecesAsOneReplacementEach) {
    constexpr char32_t R = utf8::Replacement;
    const struct {
        std::string_view bytes;
        std::u32string characters;
        bool valid;
    } cases[] = {
        {"a\xE2\x96\x88z", U"a\u2588z", true},
        {"\xC2\xA0", U"\u00A0", true},
        {"\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"\xEF\xBF\xBD", U"\uFFFD", true},
        {"\xC0\xAF", {R, R}, false},               // overlong slash
        {"\xE0\x80\xAF", {R, R, R}, false},        // overlong, three bytes
        {"\xED\xA0\x80", {R, R, R}, false},        // surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}, false}, // past U+10FFFF
        {"\x88x", {R, U'x'}, false},               // lone continuation byte
        {"\xE2\x96x", {R, U'x'}, false},           // cut short before a good byte
        {"\xE2\x96", {R}, false},                  // cut short at the end
        {"\xFF", {R}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decoded(c.bytes), c.characters) << c.bytes;
        EXPECT_EQ(Streamed(c.bytes), c.characters) << c.bytes;
        EXPECT_EQ(utf8::IsValid(c.bytes), c.valid) << c.bytes;
    }
}

// Whole characters of several bytes must outnumber broken pieces ten to one.
TEST(Utf8, FilesLookLikeUtf8WhenWholeCharactersFarOutnumberBrokenPieces) {
    const auto blocks = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += "\xE2\x96\x88";
        return text;
    };
    const struct {
        std::string bytes;
        std::size_t multiByte;
        std::size_t broken;
        bool utf8;
    } cases[] = {
        {"\x03"
         "4\xE2\x96\x88\xE2\x96\x88",
         2, 0, true},
        {"plain ASCII", 0, 0, false},
        {"", 0, 0, false},
        // Windows-1252 text: é alone is no UTF-8 sequence.
        {"caf\xE9", 0, 1, false},
        {"\xE2\x96\x88 and caf\xE9", 1, 1, false},
        // Art in Windows-1252 shades: a few pairs happen to read as UTF-8.
        {"\xDB\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0 \xDC\xB0\xDF", 2, 8, false},
        // A sequence cut short, among many whole characters.
        {blocks(18470) + "\xE2\x96\r\n", 18470, 1, true},
        {blocks(10) + "\xE9", 10, 1, true},
        {blocks(9) + "\xE9", 9, 1, false},
        {blocks(20) + "\xE9\xFF", 20, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        const utf8::Census census = utf8::CountSequences(c.bytes);
        EXPECT_EQ(census.multiByte, c.multiByte);
        EXPECT_EQ(census.broken, c.broken);
        EXPECT_EQ(census.LooksLikeUtf8(), c.utf8);
    }
}

TEST(Utf8, BoundariesStepOverWholeCharactersAndBrokenBytesOneByOne) {
    // a, █ (3 bytes), a lone continuation byte, b.
    const std::string_view line = "a\xE2\x96\x88\x88"
                                  "b";
    const std::vector<std::size_t> boundaries = {0, 1, 4, 5, 6};
    std::size_t at = 0;
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        at = utf8::NextBoundary(line, at);
        EXPECT_EQ(at, boundaries[i]);
        EXPECT_EQ(utf8::PreviousBoundary(line, at), boundaries[i - 1]);
    }
    EXPECT_EQ(utf8::BoundaryAtOrBefore(line, 2), 1u);
    EXPECT_EQ(utf8::BoundaryAtOrBefore(line, 3), 1u);
    EXPECT_EQ(utf8::BoundaryAtOrBefore(line, 5), 5u);
}

TEST(Utf8, CellWidthsAreTheTerminals) {
    const std::pair<char32_t, int> widths[] = {
        {U'a', 1},          {U'\u2588', 1}, // a block
        {U'\u2801', 1},                     // Braille
        {U'\u0301', 0},                     // a combining accent
        {U'\u0941', 0},                     // a Devanagari vowel sign
        {U'\u1161', 0},                     // a Hangul vowel, which joins the consonant before it
        {U'\u11A8', 0},                     // a Hangul final consonant
        {U'\u200D', 0},                     // the joiner of emoji sequences
        {U'\uFE0F', 0},                     // the emoji presentation selector
        {U'\u4E2D', 2},                     // a CJK ideograph
        {U'\uAC00', 2},                     // a Hangul syllable
        {U'\U0001F600', 2},                 // an emoji
        {U'\U0001F680', 2},                 // the rocket, among transport emoji
        {U'\U0001F6EB', 2},
    };
    for (const auto& [character, cells] : widths)
        EXPECT_EQ(utf8::CellWidth(character), cells) << std::hex << int(character);
}

// The places of a line as the console screen lays it out, which the editor draws and counts.
TEST(Utf8, PlacesJoinMarksEmojiSequencesAndFlags) {
    const struct {
        const char* name;
        std::string_view bytes;
        // Each place's bytes and cells.
        std::vector<std::pair<std::size_t, int>> places;
    } rows[] = {
        {"a letter with its mark", "e\u0301x", {{3, 1}, {1, 1}}},
        {"emoji joined by U+200D", "👨\u200D👩x", {{11, 2}, {1, 1}}},
        {"joined emoji of one cell", "❤\uFE0F\u200D🔥", {{13, 1}}},
        {"a flag", "🇫🇷x", {{8, 2}, {1, 1}}},
        {"a flag and a letter of one", "🇫🇷🇩x", {{8, 2}, {4, 1}, {1, 1}}},
        {"a joiner at the end", "a\u200D", {{4, 1}}},
    };
    for (const auto& row : rows) {
        std::vector<std::pair<std::size_t, int>> places;
        for (std::size_t at = 0; at < row.bytes.size();) {
            const utf8::Place place = utf8::PlaceAt(row.bytes, at);
            places.emplace_back(place.end - at, place.cells);
            at = place.end;
        }
        EXPECT_EQ(places, row.places) << row.name;
    }
}

TEST(Utf8, AppendWritesTheShortestForm) {
    std::string out;
    for (const char32_t c : {U'A', U'\u00A0', U'\u2588', U'\U0001F600'})
        utf8::Append(out, c);
    EXPECT_EQ(out, "A\xC2\xA0\xE2\x96\x88\xF0\x9F\x98\x80");
}
