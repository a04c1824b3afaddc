// Arbitrary bytes read as UTF-8 three ways that must agree: character by character from a buffer
// (the editor), one byte at a time (the console's text device), and the validity test; what is
// valid comes back byte for byte when written again, and boundaries never fall inside a character.
#include "model/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u32string decoded;
    std::string rewritten;
    bool valid = true;
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Decoded d = utf8::DecodeAt(bytes, at);
        if (d.length < 1 || at + static_cast<std::size_t>(d.length) > bytes.size())
            std::abort();
        if (utf8::NextBoundary(bytes, at) != at + static_cast<std::size_t>(d.length) ||
            utf8::PreviousBoundary(bytes, at + static_cast<std::size_t>(d.length)) != at)
            std::abort();
        valid = valid && d.valid;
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
    return 0;
}
