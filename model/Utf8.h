#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the documents hold it: strict decoding (no overlong forms, no surrogates, nothing past
// U+10FFFF), with each broken piece read as one replacement character, as browsers and terminals
// do, so that bad bytes are shown and never swallow the good ones after them.
namespace utf8 {

inline constexpr char32_t Replacement = 0xFFFD;
// The no-break space of a UTF-8 document.
inline constexpr std::string_view NoBreakSpace = "\xC2\xA0";
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct Decoded {
    char32_t character;
    // Bytes taken, at least 1.
    int length;
    bool valid;
};

// The character that starts at byte `at` of the bytes, which must lie inside them. Inline, since
// the screen decodes every character it is written with it.
inline Decoded DecodeAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {lead, 1, true};
    int needed = 0;
    char32_t c = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        c = lead & 0x0Fu;
        lower = lead == 0xE0 ? 0xA0 : 0x80;
        upper = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        c = lead & 0x07u;
        lower = lead == 0xF0 ? 0x90 : 0x80;
        upper = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {Replacement, 1, false};
    }
    for (int k = 1; k <= needed; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(k);
        const auto next = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
        if (i >= bytes.size() || next < lower || next > upper)
            return {Replacement, k, false};
        c = c << 6 | (next & 0x3Fu);
        lower = 0x80;
        upper = 0xBF;
    }
    return {c, needed + 1, true};
}

bool IsValid(std::string_view bytes);

// A UTF-8 file with a few broken bytes (a line cut short inside a sequence, one bad byte) is
// still UTF-8, while Windows-1252 text shows many broken pieces: its letters and shades stand
// alone or in runs that UTF-8 cannot read. So a file is taken for UTF-8 when its whole characters
// of several bytes outnumber its broken pieces at least this many times over.
inline constexpr std::size_t WholeCharactersPerBrokenPiece = 10;

// What bytes hold beyond ASCII: whole characters of several bytes, and broken pieces (a byte or a
// cut sequence that is no character), each counted once.
struct Census {
    std::size_t multiByte = 0;
    std::size_t broken = 0;

    bool PlainAscii() const { return multiByte == 0 && broken == 0; }
    // What a file in UTF-8 looks like: at least one character of several bytes, and at least
    // WholeCharactersPerBrokenPiece of them for each broken piece. Plain ASCII reads the same in
    // either encoding and is not taken for UTF-8.
    bool LooksLikeUtf8() const {
        return multiByte > 0 && multiByte >= broken * WholeCharactersPerBrokenPiece;
    }
};
Census CountSequences(std::string_view bytes);

void Append(std::string& out, char32_t character);

// Byte offsets of character boundaries around `at`; the ends of the bytes are boundaries.
std::size_t PreviousBoundary(std::string_view bytes, std::size_t at);
std::size_t NextBoundary(std::string_view bytes, std::size_t at);
// `at` itself when it is a boundary, else the start of the character it falls in.
std::size_t BoundaryAtOrBefore(std::string_view bytes, std::size_t at);

// Byte offsets of the edges of the user-perceived characters around `at`: a letter with its
// marks, an emoji sequence joined by U+200D, a pair of flag letters. The caret steps over each
// as one. `at` must be a character boundary.
std::size_t NextCluster(std::string_view bytes, std::size_t at);
std::size_t PreviousCluster(std::string_view bytes, std::size_t at);

// One place of a text grid, as the console screen lays text out and the editor draws it: a
// character with the marks that join it, the characters that U+200D joins to it, and the second
// letter of a flag, which makes the flag two cells wide.
struct Place {
    std::size_t end;
    int cells;
};
// The place that starts at byte `at`, which must lie inside the bytes.
Place PlaceAt(std::string_view bytes, std::size_t at);

// Cells a character takes in a text grid, as today's terminals and clients count them (from the
// Unicode tables of utf8proc): 0 for a mark or joiner, which goes with the character before it;
// 2 for East Asian wide characters and emoji; 1 for the rest.
int CellWidth(char32_t character);

// Whether a character shows as text: none of the control, format, surrogate, private-use or
// unassigned characters, which desktop text fields do not take as typed text.
bool IsPrintable(char32_t character);

// Feeds bytes one at a time, as a text device receives them, and hands on each character as soon
// as it is complete; a broken sequence gives one replacement character.
class StreamDecoder {
public:
    template <typename Emit> void Feed(unsigned char byte, Emit&& deliver) {
        if (needed_ > 0) {
            if (byte >= lower_ && byte <= upper_) {
                pending_ = pending_ << 6 | (byte & 0x3Fu);
                lower_ = 0x80;
                upper_ = 0xBF;
                if (--needed_ == 0)
                    deliver(pending_);
                return;
            }
            needed_ = 0;
            deliver(Replacement);
        }
        Start(byte, deliver);
    }
    // What was left of a sequence that can no longer be completed, such as before a line break.
    template <typename Emit> void Flush(Emit&& deliver) {
        if (needed_ > 0) {
            needed_ = 0;
            deliver(Replacement);
        }
    }
    bool InSequence() const { return needed_ > 0; }
    void Reset() { needed_ = 0; }

private:
    template <typename Emit> void Start(unsigned char byte, Emit& deliver) {
        if (byte < 0x80) {
            deliver(char32_t{byte});
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            Begin(byte & 0x1Fu, 1, 0x80, 0xBF);
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            Begin(byte & 0x0Fu, 2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF);
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            Begin(byte & 0x07u, 3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF);
        } else {
            deliver(Replacement);
        }
    }
    void Begin(char32_t bits, int needed, unsigned char lower, unsigned char upper) {
        pending_ = bits;
        needed_ = needed;
        lower_ = lower;
        upper_ = upper;
    }

    char32_t pending_ = 0;
    int needed_ = 0;
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
};

} // namespace utf8
