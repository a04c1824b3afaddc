#pragma once

#include "model/DocumentKind.h"
#include "model/EditorText.h"
#include "model/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of a recovery journal and how they stand in its bytes. Each record is framed by its
// length and a check of its bytes, so that a journal cut short, or with garbage at its end, gives
// back every whole record before the damage and names the rest.
namespace journal {

// A quick 64-bit check of bytes, fed in pieces: the same bytes give the same value however they
// are cut.
class Fingerprint {
public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t word);
    std::uint64_t state_ = 0x6a09e667f3bcc909ULL;
    std::uint64_t length_ = 0;
    unsigned char pending_[8] = {};
    std::size_t pendingCount_ = 0;
};
std::uint64_t FingerprintOf(std::string_view bytes);
// The text as its lines joined with CR LF give it.
std::uint64_t FingerprintOf(const EditorText& text);
std::uint64_t SizeOf(const EditorText& text);

// What the journal's edits apply to: nothing (an untitled document), or its file as it was when
// the journal started, known by its size and fingerprint so that a file changed since is noticed.
struct Header {
    std::string fileName;
    TextEncoding encoding = TextEncoding::Windows1252;
    DocumentKind kind = DocumentKind::Popup;
    // Milliseconds since the epoch.
    std::int64_t started = 0;
    bool baseIsFile = false;
    std::uint64_t baseSize = 0;
    std::uint64_t baseFingerprint = 0;
};

// Where the caret stood and how the text reads, as of the changes before it.
struct State {
    TextPosition caret;
    TextEncoding encoding = TextEncoding::Windows1252;
    DocumentKind kind = DocumentKind::Popup;
    std::int64_t changed = 0;
};

// The text between two positions gave way to the inserted bytes.
struct Edit {
    TextPosition from;
    TextPosition to;
    std::string inserted;
};

std::string HeaderRecord(const Header& header);
// The whole text, in place of everything before it.
std::string SnapshotRecord(std::string_view text);
std::string SnapshotRecord(const EditorText& text);
std::string StateRecord(const State& state);
std::string EditRecord(TextPosition from, TextPosition to, std::string_view inserted);

// Where a text position ends up after `bytes` are put at `at`.
TextPosition EndOf(TextPosition at, std::string_view bytes);

struct Record {
    enum class Kind { Snapshot, State, Edit };
    Kind kind;
    std::string snapshot;
    State state;
    Edit edit;
};

// What the whole records of a journal hold, and how many bytes after them were damaged.
struct Contents {
    std::optional<Header> header;
    std::vector<Record> records;
    std::size_t wholeBytes = 0;
    std::size_t damagedBytes = 0;
};
// Reads records until the bytes end or one is cut short or damaged. With `headerOnly`, stops
// after the header.
Contents Read(std::string_view bytes, bool headerOnly = false);

} // namespace journal
