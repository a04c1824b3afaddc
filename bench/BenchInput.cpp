/*
 * Makes the same coloured text on each run, so that measurements can be compared, and can write it
 * out as terminal sequences.
 */
#include "bench/BenchInput.h"

#include <cstdio>

ColouredText LargestPopup() {
    return ColouredLines(101, 4096);
}

ColouredText ColouredLines(int lines, int length) {
    ColouredText popup;
    for (int line = 0; line < lines; ++line) {
        std::vector<ColouredText::Piece> pieces;
        // Pieces are always eight characters, so a length of 20 yields 24.
        for (int at = 0; at < length; at += 8) {
            const int k = (line + at / 8) % 16;
            std::string text;
            for (int i = 0; i < 8; ++i)
                text.push_back(static_cast<char>('a' + (at + i + line) % 26));
            pieces.push_back({MircPalette[static_cast<std::size_t>(k)],
                              MircPalette[static_cast<std::size_t>((k + 5) % 16)], text});
        }
        popup.lines.push_back(std::move(pieces));
    }
    return popup;
}

long long ColouredText::TextCharacters() const {
    long long n = 0;
    for (const auto& line : lines) {
        for (const auto& piece : line)
            n += static_cast<long long>(piece.text.size());
    }
    return n;
}

std::string AsTerminalBytes(const ColouredText& text) {
    std::string bytes;
    char sgr[64];
    for (const auto& line : text.lines) {
        for (const auto& piece : line) {
            // Red is the lowest byte of a colour value, so 0x0000FF is written as 255;0;0. The
            // longest sequence has 36 characters and fits the buffer.
            std::snprintf(sgr, sizeof sgr, "\x1b[38;2;%u;%u;%u;48;2;%u;%u;%um", piece.fore & 0xFF,
                          piece.fore >> 8 & 0xFF, piece.fore >> 16 & 0xFF, piece.back & 0xFF,
                          piece.back >> 8 & 0xFF, piece.back >> 16 & 0xFF);
            bytes += sgr;
            bytes += piece.text;
        }
        bytes += "\r\n";
    }
    return bytes;
}
