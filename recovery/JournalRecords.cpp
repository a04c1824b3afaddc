/*
 * Turns journal records into framed bytes and reads them back. Each writer builds a payload of
 * little-endian fields and puts a frame of type, length and check before it. Read walks the frames
 * from the front, refuses what fails its check or its field rules, and stops there, so what it
 * returns is an unbroken run from the journal's start. A writer and its reader share no table of
 * fields: their order and widths must be changed together. Fingerprint serves both as the frame
 * check and as the identity of a base text.
 */
#include "recovery/JournalRecords.h"

#include <cstring>

namespace journal {

namespace {

// ReadHeader refuses any other number, so raising this makes journals already on disk unreadable.
constexpr std::uint32_t Version = 1;
// Positions in records count lines by this pair alone; a lone LF is ordinary text within a line.
// Recoveries.cpp must split at the same pair.
constexpr std::string_view LineBreak = "\r\n";
// The type, the length and the check stand before each record's bytes.
constexpr std::size_t FrameSize = 1 + 4 + 8;

// These letters are on disk and are part of each frame's check, so changing one makes existing
// records of that type unreadable.
enum Type : unsigned char { HeaderType = 'H', SnapshotType = 'S', StateType = 'C', EditType = 'E' };

// Low byte first, whatever the machine's own order: 0x0102 in four bytes gives 02 01 00 00. Bits
// above the given width are dropped.
void PutInteger(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A negative line or column goes out as a number above INT32_MAX, which Fields::Position refuses
// on reading.
void PutPosition(std::string& out, TextPosition at) {
    PutInteger(out, static_cast<std::uint32_t>(at.line), 4);
    PutInteger(out, static_cast<std::uint32_t>(at.column), 4);
}

// The type is checked with the payload, so that a damaged type byte cannot pass an edit's bytes
// off as a snapshot.
std::uint64_t FrameCheck(unsigned char type, std::string_view payload) {
    Fingerprint check;
    const char kind = static_cast<char>(type);
    check.Add(std::string_view(&kind, 1));
    check.Add(payload);
    return check.Value();
}

// A record whose payload is already in `out` after room left for its frame.
void CloseFrame(std::string& out, std::size_t frameAt, unsigned char type) {
    // This view points into `out`, so the frame is built in its own string and put in last. It
    // fills exactly the room kept for it, and the payload does not move.
    const std::string_view payload = std::string_view(out).substr(frameAt + FrameSize);
    std::string frame;
    frame.push_back(static_cast<char>(type));
    PutInteger(frame, payload.size(), 4);
    PutInteger(frame, FrameCheck(type, payload), 8);
    out.replace(frameAt, FrameSize, frame);
}

std::string Framed(unsigned char type, std::string_view payload) {
    std::string out(FrameSize, '\0');
    out.reserve(FrameSize + payload.size());
    out += payload;
    CloseFrame(out, 0, type);
    return out;
}

// Reads fixed-width fields from a record's bytes; false once a field would run past them.
class Fields {
public:
    explicit Fields(std::string_view bytes)
        : bytes_(bytes) {}
    // A field that does not fit leaves both `value` and the unread bytes as they were.
    bool Integer(std::uint64_t& value, int size) {
        if (bytes_.size() < static_cast<std::size_t>(size))
            return false;
        value = 0;
        // The step through unsigned char matters: where char is signed, a byte of 0x80 or more
        // would otherwise set all the bits above it.
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[i])) << (8 * i);
        bytes_.remove_prefix(static_cast<std::size_t>(size));
        return true;
    }
    bool Position(TextPosition& at) {
        std::uint64_t line = 0;
        std::uint64_t column = 0;
        // The bound keeps the casts to int below from changing the value; on failure `at` is left
        // alone.
        if (!Integer(line, 4) || !Integer(column, 4) || line > INT32_MAX || column > INT32_MAX)
            return false;
        at = {static_cast<int>(line), static_cast<int>(column)};
        return true;
    }
    // Guards the casts to enums: with a count of 2, a byte of 0 or 1 passes and 2 fails the
    // record.
    bool Choice(std::uint64_t& value, std::uint64_t count) {
        return Integer(value, 1) && value < count;
    }
    std::string_view Rest() const { return bytes_; }

private:
    std::string_view bytes_;
};

std::optional<Header> ReadHeader(std::string_view payload) {
    Fields fields(payload);
    std::uint64_t version = 0, encoding = 0, kind = 0, started = 0, baseIsFile = 0, size = 0,
                  fingerprint = 0, nameLength = 0;
    // Read in the order HeaderRecord writes, the version first so that nothing after it is taken
    // from another layout. The name must fill the rest exactly; a byte too many or too few refuses
    // the header.
    if (!fields.Integer(version, 4) || version != Version || !fields.Choice(encoding, 2) ||
        !fields.Choice(kind, 2) || !fields.Integer(started, 8) || !fields.Choice(baseIsFile, 2) ||
        !fields.Integer(size, 8) || !fields.Integer(fingerprint, 8) ||
        !fields.Integer(nameLength, 4) || fields.Rest().size() != nameLength)
        return std::nullopt;
    return Header{std::string(fields.Rest()),
                  static_cast<TextEncoding>(encoding),
                  static_cast<DocumentKind>(kind),
                  static_cast<std::int64_t>(started),
                  baseIsFile != 0,
                  size,
                  fingerprint};
}

// A header type falls to the default, so a second header ends the reading just as an unknown type
// does.
std::optional<Record> ReadRecord(unsigned char type, std::string_view payload) {
    Fields fields(payload);
    Record record{};
    switch (type) {
    case SnapshotType:
        record.kind = Record::Kind::Snapshot;
        record.snapshot = std::string(payload);
        return record;
    case StateType: {
        std::uint64_t encoding = 0, kind = 0, changed = 0;
        if (!fields.Position(record.state.caret) || !fields.Choice(encoding, 2) ||
            !fields.Choice(kind, 2) || !fields.Integer(changed, 8) || !fields.Rest().empty())
            return std::nullopt;
        record.kind = Record::Kind::State;
        record.state.encoding = static_cast<TextEncoding>(encoding);
        record.state.kind = static_cast<DocumentKind>(kind);
        record.state.changed = static_cast<std::int64_t>(changed);
        return record;
    }
    case EditType:
        // Equal positions are a plain insertion and pass. An end before its start is refused here,
        // because LineLengths::Apply erases from the first line to the last without testing their
        // order.
        if (!fields.Position(record.edit.from) || !fields.Position(record.edit.to) ||
            record.edit.to < record.edit.from)
            return std::nullopt;
        record.kind = Record::Kind::Edit;
        record.edit.inserted = std::string(fields.Rest());
        return record;
    default:
        return std::nullopt;
    }
}

} // namespace

// The product carries low bits upward and the shift brings high bits down again. The multiplier is
// odd, so neither step makes two different states equal.
void Fingerprint::Mix(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ULL;
    state_ ^= state_ >> 29;
}

void Fingerprint::Add(std::string_view bytes) {
    length_ += bytes.size();
    // Fills up a word begun by an earlier call, so that words start at the same offsets however
    // the bytes are cut. With 5 bytes and then 6, the second call takes 3 to finish the word and
    // keeps 3.
    while (pendingCount_ > 0 && pendingCount_ < 8 && !bytes.empty()) {
        pending_[pendingCount_++] = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
    }
    if (pendingCount_ == 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, pending_, 8);
        Mix(word);
        pendingCount_ = 0;
    }
    while (bytes.size() >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data(), 8);
        Mix(word);
        bytes.remove_prefix(8);
    }
    // Fewer than eight bytes remain, and if there are any, the pending word was empty or has just
    // been mixed, so they fit.
    for (const char c : bytes)
        pending_[pendingCount_++] = static_cast<unsigned char>(c);
}

// Finishes a copy, so more bytes can be added afterwards. The last word is filled up with zeros;
// mixing in the length then tells "a" from "a" followed by a zero byte.
std::uint64_t Fingerprint::Value() const {
    Fingerprint last = *this;
    std::uint64_t word = 0;
    std::memcpy(&word, pending_, pendingCount_);
    last.Mix(word);
    last.Mix(length_);
    return last.state_;
}

std::uint64_t FingerprintOf(std::string_view bytes) {
    Fingerprint fingerprint;
    fingerprint.Add(bytes);
    return fingerprint.Value();
}

std::uint64_t FingerprintOf(const EditorText& text) {
    Fingerprint fingerprint;
    for (int i = 0; i < text.LineCount(); ++i) {
        if (i > 0)
            fingerprint.Add(LineBreak);
        fingerprint.Add(text.Line(i));
    }
    return fingerprint.Value();
}

// Counts a break between lines but none after the last: lines of 3 and 2 bytes give 7. The text
// must have at least one line.
std::uint64_t SizeOf(const EditorText& text) {
    std::uint64_t size = LineBreak.size() * static_cast<std::uint64_t>(text.LineCount() - 1);
    for (int i = 0; i < text.LineCount(); ++i)
        size += text.Line(i).size();
    return size;
}

std::string HeaderRecord(const Header& header) {
    std::string payload;
    PutInteger(payload, Version, 4);
    PutInteger(payload, static_cast<std::uint8_t>(header.encoding), 1);
    PutInteger(payload, static_cast<std::uint8_t>(header.kind), 1);
    PutInteger(payload, static_cast<std::uint64_t>(header.started), 8);
    PutInteger(payload, header.baseIsFile ? 1 : 0, 1);
    PutInteger(payload, header.baseSize, 8);
    PutInteger(payload, header.baseFingerprint, 8);
    PutInteger(payload, header.fileName.size(), 4);
    payload += header.fileName;
    return Framed(HeaderType, payload);
}

std::string SnapshotRecord(std::string_view text) {
    return Framed(SnapshotType, text);
}

// Joins the lines straight into the record, after room for the frame, which spares a second copy
// of the whole text.
std::string SnapshotRecord(const EditorText& text) {
    std::string out(FrameSize, '\0');
    out.reserve(FrameSize + SizeOf(text));
    for (int i = 0; i < text.LineCount(); ++i) {
        if (i > 0)
            out += LineBreak;
        out += text.Line(i);
    }
    CloseFrame(out, 0, SnapshotType);
    return out;
}

std::string StateRecord(const State& state) {
    std::string payload;
    PutPosition(payload, state.caret);
    PutInteger(payload, static_cast<std::uint8_t>(state.encoding), 1);
    PutInteger(payload, static_cast<std::uint8_t>(state.kind), 1);
    PutInteger(payload, static_cast<std::uint64_t>(state.changed), 8);
    return Framed(StateType, payload);
}

// The inserted bytes need no length of their own: they are what follows the two positions, 16
// bytes in all.
std::string EditRecord(TextPosition from, TextPosition to, std::string_view inserted) {
    std::string out(FrameSize, '\0');
    out.reserve(FrameSize + 16 + inserted.size());
    PutPosition(out, from);
    PutPosition(out, to);
    out += inserted;
    CloseFrame(out, 0, EditType);
    return out;
}

TextPosition EndOf(TextPosition at, std::string_view bytes) {
    const std::size_t lastBreak = bytes.rfind(LineBreak);
    if (lastBreak == std::string_view::npos)
        return {at.line, at.column + static_cast<int>(bytes.size())};
    int breaks = 0;
    for (std::size_t i = bytes.find(LineBreak); i != std::string_view::npos;
         i = bytes.find(LineBreak, i + LineBreak.size()))
        ++breaks;
    return {at.line + breaks, static_cast<int>(bytes.size() - lastBreak - LineBreak.size())};
}

Contents Read(std::string_view bytes, bool headerOnly) {
    Contents contents;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < FrameSize)
            break;
        Fields frame(bytes.substr(at, FrameSize));
        std::uint64_t type = 0, length = 0, check = 0;
        frame.Integer(type, 1);
        frame.Integer(length, 4);
        frame.Integer(check, 8);
        // The length is compared with what is left rather than added to `at`, so a damaged, huge
        // length cannot send the slice below past the end.
        if (length > bytes.size() - at - FrameSize)
            break;
        const std::string_view payload = bytes.substr(at + FrameSize, length);
        const auto kind = static_cast<unsigned char>(type);
        if (FrameCheck(kind, payload) != check)
            break;
        if (!contents.header) {
            // Everything else is read against the header, which comes first.
            contents.header = kind == HeaderType ? ReadHeader(payload) : std::nullopt;
            if (!contents.header)
                break;
        } else {
            std::optional<Record> record = ReadRecord(kind, payload);
            if (!record)
                break;
            contents.records.push_back(std::move(*record));
        }
        // Moves on only once a record is accepted, so after a break `at` still marks the start of
        // the refused one.
        at += FrameSize + length;
        if (headerOnly)
            break;
    }
    contents.wholeBytes = at;
    // With `headerOnly` the bytes after the header were not looked at, so they are not called
    // damaged.
    contents.damagedBytes = headerOnly ? 0 : bytes.size() - at;
    return contents;
}

} // namespace journal
