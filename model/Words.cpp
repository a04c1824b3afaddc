/*
 * Splits one line into runs of a single character class and moves or selects by those runs. KindOf
 * sorts a character into space, punctuation or letter, and Characters wraps the line so that the
 * loops below step over whole characters in either encoding. The three public functions keep no
 * state: they take a column and walk until the class changes or the line ends.
 */
#include "model/Words.h"

#include "model/Utf8.h"

#include <string_view>

namespace words {
namespace {

enum class Kind { Space, Punctuation, Letter };

// Whatever is neither listed space nor listed punctuation counts as a letter, so control codes and
// the replacement character of broken UTF-8 stay inside words.
Kind KindOf(char32_t c) {
    constexpr std::u32string_view punctuation = U".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    if (c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
        c == 0x202F || c == 0x205F || c == 0x3000)
        return Kind::Space;
    return punctuation.find(c) == std::u32string_view::npos ? Kind::Letter : Kind::Punctuation;
}

// The character starting at a column and the one ending there, in the document's encoding; in
// Windows-1252 every byte is a character, and the no-break space is byte 160.
struct Characters {
    std::string_view line;
    TextEncoding encoding;

    // Reads at `at`, which must be below the line's size; Previous and Before need `at` above 0.
    // The loops below therefore test the bound before they ask for a class.
    Kind After(std::size_t at) const {
        if (encoding == TextEncoding::Windows1252)
            return KindOf(static_cast<unsigned char>(line[at]));
        return KindOf(utf8::DecodeAt(line, at).character);
    }
    std::size_t Next(std::size_t at) const {
        return encoding == TextEncoding::Windows1252 ? at + 1 : utf8::NextBoundary(line, at);
    }
    std::size_t Previous(std::size_t at) const {
        return encoding == TextEncoding::Windows1252 ? at - 1 : utf8::PreviousBoundary(line, at);
    }
    Kind Before(std::size_t at) const { return After(Previous(at)); }
};

} // namespace

// In "ab, cd", column 0 goes to 2, where the comma starts a run of its own, and 2 goes to 4, past
// the comma and the space.
std::size_t NextStart(std::string_view line, std::size_t at, TextEncoding encoding) {
    const Characters text{line, encoding};
    if (at < line.size() && text.After(at) != Kind::Space) {
        const Kind kind = text.After(at);
        while (at < line.size() && text.After(at) == kind)
            at = text.Next(at);
    }
    while (at < line.size() && text.After(at) == Kind::Space)
        at = text.Next(at);
    return at;
}

// Spaces go first, so "ab, cd" at 4 passes the space and then the comma, and stops at 2.
std::size_t PreviousStart(std::string_view line, std::size_t at, TextEncoding encoding) {
    const Characters text{line, encoding};
    while (at > 0 && text.Before(at) == Kind::Space)
        at = text.Previous(at);
    if (at > 0) {
        const Kind kind = text.Before(at);
        while (at > 0 && text.Before(at) == kind)
            at = text.Previous(at);
    }
    return at;
}

Span Around(std::string_view line, std::size_t at, TextEncoding encoding) {
    const Characters text{line, encoding};
    // Steps onto the word before: in "ab cd", column 2 becomes 1 and the span is 0 to 2. The end
    // is tested first because no character can be read there.
    if (at > 0 && (at == line.size() || text.After(at) == Kind::Space) &&
        text.Before(at) != Kind::Space)
        at = text.Previous(at);
    // Reached on an empty line or after trailing spaces; the span is empty.
    if (at >= line.size())
        return {at, at};
    const Kind kind = text.After(at);
    Span span{at, at};
    while (span.from > 0 && text.Before(span.from) == kind)
        span.from = text.Previous(span.from);
    while (span.to < line.size() && text.After(span.to) == kind)
        span.to = text.Next(span.to);
    return span;
}

} // namespace words
