#include "model/Utf8.h"

#include <algorithm>
#include <array>
#include <utf8proc.h>

namespace utf8 {

bool IsValid(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Decoded d = DecodeAt(bytes, at);
        if (!d.valid)
            return false;
        at += static_cast<std::size_t>(d.length);
    }
    return true;
}

Census CountSequences(std::string_view bytes) {
    Census census;
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Decoded d = DecodeAt(bytes, at);
        ++(d.valid ? census.multiByte : census.broken);
        at += static_cast<std::size_t>(d.length);
    }
    return census;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t NextBoundary(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size())
        return bytes.size();
    return at + static_cast<std::size_t>(DecodeAt(bytes, at).length);
}

std::size_t BoundaryAtOrBefore(std::string_view bytes, std::size_t at) {
    at = std::min(at, bytes.size());
    // A character is at most four bytes: look back no further than that for where it starts.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const std::size_t start = at - back;
        if (start + static_cast<std::size_t>(DecodeAt(bytes, start).length) > at) {
            // `at` lies inside this character, unless the character before it already covers it.
            return BoundaryAtOrBefore(bytes, start) == start ? start : at;
        }
    }
    return at;
}

std::size_t PreviousBoundary(std::string_view bytes, std::size_t at) {
    at = BoundaryAtOrBefore(bytes, at);
    if (at == 0)
        return 0;
    return BoundaryAtOrBefore(bytes, at - 1);
}

namespace {

// Clusters are found by walking forward from a boundary; looking back this far for one to start
// from finds the edges near `at` correctly for any sequence that people write.
constexpr std::size_t ClusterLookBack = 64;

// Walks the characters from `from` and hands each cluster edge after it to `edge` until that
// returns false.
template <typename Edge> void WalkClusters(std::string_view bytes, std::size_t from, Edge&& edge) {
    utf8proc_int32_t state = 0;
    char32_t before = DecodeAt(bytes, from).character;
    for (std::size_t at = NextBoundary(bytes, from);; at = NextBoundary(bytes, at)) {
        if (at == bytes.size()) {
            edge(at);
            return;
        }
        const char32_t c = DecodeAt(bytes, at).character;
        const bool breaks = utf8proc_grapheme_break_stateful(
            static_cast<utf8proc_int32_t>(before), static_cast<utf8proc_int32_t>(c), &state);
        before = c;
        if (breaks && !edge(at))
            return;
    }
}

} // namespace

std::size_t NextCluster(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size())
        return bytes.size();
    std::size_t next = bytes.size();
    WalkClusters(bytes, at, [&](std::size_t edge) {
        next = edge;
        return false;
    });
    return next;
}

std::size_t PreviousCluster(std::string_view bytes, std::size_t at) {
    if (at == 0)
        return 0;
    const std::size_t from =
        BoundaryAtOrBefore(bytes, at > ClusterLookBack ? at - ClusterLookBack : 0);
    std::size_t previous = from;
    WalkClusters(bytes, from, [&](std::size_t edge) {
        if (edge >= at)
            return false;
        previous = edge;
        return true;
    });
    return previous;
}

namespace {

int WidthFromTables(char32_t c) {
    // The vowels and final consonants of Hangul join the consonant before them into one
    // syllable, as terminals draw them.
    if ((c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF))
        return 0;
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
}

} // namespace

int CellWidth(char32_t c) {
    // Most text is below the first combining mark: one comparison decides it.
    if (c < 0x0300)
        return 1;
    // Art draws with blocks, shades and lines character after character: the widths of the
    // Basic Multilingual Plane are looked up in the tables once.
    constexpr char32_t PlaneEnd = 0x10000;
    static const std::array<signed char, PlaneEnd> plane = [] {
        std::array<signed char, PlaneEnd> widths{};
        for (char32_t k = 0; k < PlaneEnd; ++k)
            widths[k] = static_cast<signed char>(WidthFromTables(k));
        return widths;
    }();
    return c < PlaneEnd ? plane[c] : WidthFromTables(c);
}

Place PlaceAt(std::string_view bytes, std::size_t at) {
    constexpr char32_t ZeroWidthJoiner = 0x200D;
    const auto isFlagLetter = [](char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; };
    const Decoded first = DecodeAt(bytes, at);
    Place place{at + static_cast<std::size_t>(first.length), CellWidth(first.character)};
    bool pairs = isFlagLetter(first.character);
    bool joinsNext = false;
    while (place.end < bytes.size()) {
        // Most text is ASCII, which joins nothing before it.
        if (!joinsNext && static_cast<unsigned char>(bytes[place.end]) < 0x80)
            break;
        const Decoded next = DecodeAt(bytes, place.end);
        if (pairs && isFlagLetter(next.character))
            place.cells = 2;
        else if (!joinsNext && CellWidth(next.character) != 0)
            break;
        pairs = false;
        joinsNext = next.character == ZeroWidthJoiner;
        place.end += static_cast<std::size_t>(next.length);
    }
    return place;
}

bool IsPrintable(char32_t c) {
    if (c > 0x10FFFF)
        return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
        return false;
    default:
        return true;
    }
}

} // namespace utf8
