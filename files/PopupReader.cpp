#include "files/PopupReader.h"

namespace {

constexpr std::size_t NoMatch = std::string_view::npos;
constexpr std::size_t Undecided = NoMatch - 1;

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

bool HasText(std::string_view bytes) {
    return bytes.find_first_not_of("\r\n") != std::string_view::npos;
}

// Where "/say" starts at bytes[at], the position after its "y"; NoMatch when it does not, and
// Undecided when the bytes end before that is known.
std::size_t SayEndsAt(std::string_view bytes, std::size_t at) {
    std::size_t next = at + 1;
    for (const char letter : {'s', 'a', 'y'}) {
        while (next < bytes.size() && IsLineBreak(bytes[next]))
            ++next;
        if (next == bytes.size())
            return Undecided;
        if (bytes[next] != letter)
            return NoMatch;
        ++next;
    }
    return next;
}

} // namespace

void PieceSplitter::Store(std::string_view segment) {
    if (piece_ == PopupLineCapacity) {
        ++leftOut_;
        return;
    }
    std::string text;
    text.reserve(segment.size());
    for (const char c : segment) {
        if (!IsLineBreak(c))
            text += c;
    }
    arrays_.PopupLines[static_cast<std::size_t>(piece_++)] =
        text.empty() ? std::string() : text.substr(1);
}

bool PieceSplitter::Feed(std::string_view chunk) {
    if (ended_)
        return false;
    if (const std::size_t eof = chunk.find('\x1a'); eof != std::string_view::npos) {
        chunk = chunk.substr(0, eof);
        ended_ = true;
    }
    pending_.append(chunk);
    const std::string_view bytes = pending_;

    // "/say" cannot overlap itself, so splitting at each leftmost occurrence gives the pieces
    // that looking for it after every byte would give; jumping from slash to slash is fast.
    std::size_t start = 0;
    std::size_t undecided = std::string_view::npos;
    for (std::size_t slash = bytes.find('/'); slash != std::string_view::npos;) {
        const std::size_t end = SayEndsAt(bytes, slash);
        if (end == Undecided && !ended_) {
            undecided = slash;
            break;
        }
        if (end == NoMatch || end == Undecided) {
            slash = bytes.find('/', slash + 1);
            continue;
        }
        // Right after the previous "/say" nothing was collected: the command word is dropped.
        const std::string_view before = bytes.substr(start, slash - start);
        if (droppedText_ || HasText(before))
            Store(before);
        droppedText_ = false;
        start = end;
        slash = bytes.find('/', end);
    }
    pending_.erase(0, start);

    // With the lines full, a piece is only counted: keep no more of it than may start "/say".
    if (piece_ == PopupLineCapacity) {
        const std::size_t keep =
            undecided == std::string_view::npos ? pending_.size() : undecided - start;
        droppedText_ = droppedText_ || HasText(std::string_view(pending_).substr(0, keep));
        pending_.erase(0, keep);
    }
    return !ended_;
}

int PieceSplitter::Finish() {
    Store(pending_);
    pending_.clear();
    arrays_.ExportLineCount = piece_ - 1;
    return leftOut_;
}
