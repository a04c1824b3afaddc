/*
 * Reads and writes the SAUCE record at the end of an art file. SplitSauce works backwards from the
 * last byte: the fixed-size record, then the comment block before it, then the art, which is cut
 * at its first end-of-file byte. SauceBytes writes the same layout forwards, so the field offsets
 * in the one and the order of writes in the other must change together.
 */
#include "ansi/Sauce.h"

#include <algorithm>

namespace {

constexpr std::size_t RecordSize = 128;
constexpr std::size_t CommentSize = 64;
constexpr std::string_view CommentId = "COMNT";
constexpr char EndOfFile = 26;

// A text field: the padding of spaces or zeros at its end is not part of it.
std::string Field(std::string_view record, std::size_t at, std::size_t size) {
    // The set of padding characters is given its length, because the zero in it would otherwise
    // end the literal. A field that is all padding comes back empty.
    std::string_view text = record.substr(at, size);
    const auto end = text.find_last_not_of(std::string_view("\0 ", 2));
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::uint16_t Word(std::string_view record, std::size_t at) {
    // The low byte comes first: bytes 80 and 1 give 80 + 256 = 336. The casts keep a byte above
    // 127 from being extended as a negative number.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(record[at]) |
                                      static_cast<unsigned char>(record[at + 1]) << 8);
}

void PutField(std::string& out, std::string_view text, std::size_t size, char pad = ' ') {
    const std::string_view kept = text.substr(0, std::min(text.size(), size));
    out += kept;
    out.append(size - kept.size(), pad);
}

void PutWord(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

SaucedFile SplitSauce(std::string_view bytes) {
    // The art is a view into the caller's bytes, which must outlive it; the record owns copies of
    // its texts.
    SaucedFile file{bytes, std::nullopt};
    if (bytes.size() >= RecordSize && bytes.substr(bytes.size() - RecordSize, 7) == "SAUCE00") {
        const std::string_view record = bytes.substr(bytes.size() - RecordSize);
        SauceRecord sauce;
        // Each offset is the one before plus its size: 7 + 35 = 42 for the author. The four bytes
        // from 90 hold the art's size and are passed over.
        sauce.title = Field(record, 7, 35);
        sauce.author = Field(record, 42, 20);
        sauce.group = Field(record, 62, 20);
        sauce.date = Field(record, 82, 8);
        sauce.dataType = static_cast<std::uint8_t>(record[94]);
        sauce.fileType = static_cast<std::uint8_t>(record[95]);
        sauce.tinfo1 = Word(record, 96);
        sauce.tinfo2 = Word(record, 98);
        sauce.tinfo3 = Word(record, 100);
        sauce.tinfo4 = Word(record, 102);
        const auto comments = static_cast<unsigned char>(record[104]);
        sauce.flags = static_cast<std::uint8_t>(record[105]);
        sauce.tinfoS = Field(record, 106, 22);
        file.art = bytes.substr(0, bytes.size() - RecordSize);
        // Three comments take 5 + 3 * 64 = 197 bytes. If the block does not fit or lacks its mark,
        // the record is kept without comments.
        const std::size_t block = CommentId.size() + comments * CommentSize;
        if (comments > 0 && file.art.size() >= block &&
            file.art.substr(file.art.size() - block, CommentId.size()) == CommentId) {
            const std::string_view lines =
                file.art.substr(file.art.size() - block + CommentId.size());
            for (std::size_t i = 0; i < comments; ++i)
                sauce.comments.push_back(Field(lines, i * CommentSize, CommentSize));
            file.art = file.art.substr(0, file.art.size() - block);
        }
        file.sauce = std::move(sauce);
    }
    if (const auto end = file.art.find(EndOfFile); end != std::string_view::npos)
        file.art = file.art.substr(0, end);
    return file;
}

std::string SauceBytes(const SauceRecord& record, std::size_t artSize) {
    std::string out(1, EndOfFile);
    // The count is stored in a single byte.
    const std::size_t comments = std::min<std::size_t>(record.comments.size(), 255);
    if (comments > 0) {
        out += CommentId;
        for (std::size_t i = 0; i < comments; ++i)
            PutField(out, record.comments[i], CommentSize);
    }
    out += "SAUCE00";
    PutField(out, record.title, 35);
    PutField(out, record.author, 20);
    PutField(out, record.group, 20);
    PutField(out, record.date, 8);
    // The size field has four bytes, so a larger art is written as the greatest value they hold.
    PutWord(out, static_cast<std::uint32_t>(std::min<std::size_t>(artSize, 0xFFFFFFFFu)), 4);
    out += static_cast<char>(record.dataType);
    out += static_cast<char>(record.fileType);
    PutWord(out, record.tinfo1, 2);
    PutWord(out, record.tinfo2, 2);
    PutWord(out, record.tinfo3, 2);
    PutWord(out, record.tinfo4, 2);
    out += static_cast<char>(comments);
    out += static_cast<char>(record.flags);
    PutField(out, record.tinfoS, 22, '\0');
    return out;
}

bool SauceRecord::NamesCodePage437Font() const {
    const std::string_view font = tinfoS;
    if (!font.starts_with("IBM VGA") && !font.starts_with("IBM EGA"))
        return false;
    // The search starts past the space after "IBM". In "IBM VGA 437" it finds the one at 7 and
    // compares "437"; "IBM EGA43" has none and passes.
    const auto space = font.find(' ', 4);
    return space == std::string_view::npos || font.substr(space + 1) == "437";
}
