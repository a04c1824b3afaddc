#include "model/Utf8.h"

#include <gtest/gtest.h>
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

TEST(Utf8, FilesLookLikeUtf8OnlyWithAValidCharacterOfSeveralBytes) {
    EXPECT_TRUE(utf8::LooksLikeUtf8("\x03"
                                    "4\xE2\x96\x88\xE2\x96\x88"));
    EXPECT_FALSE(utf8::LooksLikeUtf8("plain ASCII"));
    EXPECT_FALSE(utf8::LooksLikeUtf8(""));
    // Windows-1252 text: é alone is no UTF-8 sequence.
    EXPECT_FALSE(utf8::LooksLikeUtf8("caf\xE9"));
    EXPECT_FALSE(utf8::LooksLikeUtf8("\xE2\x96\x88 and caf\xE9"));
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

TEST(Utf8, CellWidths) {
    EXPECT_EQ(utf8::CellWidth(U'a'), 1);
    EXPECT_EQ(utf8::CellWidth(U'\u2588'), 1);
    EXPECT_EQ(utf8::CellWidth(U'\u0301'), 0);
    EXPECT_EQ(utf8::CellWidth(U'\u4E2D'), 2);
    EXPECT_EQ(utf8::CellWidth(U'\U0001F600'), 2);
}

TEST(Utf8, AppendWritesTheShortestForm) {
    std::string out;
    for (const char32_t c : {U'A', U'\u00A0', U'\u2588', U'\U0001F600'})
        utf8::Append(out, c);
    EXPECT_EQ(out, "A\xC2\xA0\xE2\x96\x88\xF0\x9F\x98\x80");
}
