// Arbitrary bytes read as UTF-8 three ways that must agree: character by character from a buffer
// (the editor), one byte at a time (the console's text device), and the validity test; what is
// valid comes back byte for byte when written again, boundaries never fall inside a character, and
// the census that tells a UTF-8 file counts the same whole characters and broken pieces.
#include "model/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u32string decoded;
    std::string rewritten;
    bool valid = true;
    utf8::Census census;
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Decoded d = utf8::DecodeAt(bytes, at);
        if (d.length < 1 || at + static_cast<std::size_t>(d.length) > bytes.size())
            std::abort();
        if (utf8::NextBoundary(bytes, at) != at + static_cast<std::size_t>(d.length) ||
            utf8::PreviousBoundary(bytes, at + static_cast<std::size_t>(d.length)) != at)
            std::abort();
        valid = valid && d.valid;
        if (!d.valid)
            ++census.broken;
        else if (d.length > 1)
            ++census.multiByte;
        decoded += d.character;
        utf8::Append(rewritten, d.character);
        at += static_cast<std::size_t>(d.length);
    }
    std::u32string streamed;
    utf8::StreamDecoder decoder;
    const auto put = [&](char32_t c) { streamed += c; };
    for (const char b : bytes)
        decoder.Feed(static_cast<unsigned char>(b), put);
    decoder.Flush(put);
    if (streamed != decoded || valid != utf8::IsValid(bytes) || (valid && rewritten != bytes))
        std::abort();
    const utf8::Census counted = utf8::CountSequences(bytes);
    if (counted.multiByte != census.multiByte || counted.broken != census.broken ||
        (valid && census.multiByte > 0 && !counted.LooksLikeUtf8()))
        std::abort();
    return 0;
}
