/*
 * Cuts bytes into pieces at "/say" commands. Feed appends a chunk to unread_, and Split scans it,
 * gathering the text between commands in piece_ until Store moves it to PopupLines. A tail that
 * may be an unfinished command stays in unread_, and lead_ remembers what stood before it. Finish
 * comes last and once, to flush that tail and the last piece.
 */
#include "files/PopupReader.h"

#include <algorithm>

namespace {

using Lead = PieceSplitter::Lead;

constexpr std::string_view Command = "/say";
constexpr std::size_t NoPosition = std::string_view::npos;

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The lead after `bytes`, given the lead before them. Only the trailing spaces are looked at
// again, and those end where the previous "/say" looked, so every byte is seen a bounded number of
// times.
Lead LeadAfter(std::string_view bytes, Lead before) {
    const std::size_t last = bytes.find_last_not_of(' ');
    Lead lead = before;
    if (last != NoPosition) {
        const char c = bytes[last];
        lead = IsLineBreak(c) ? Lead::LineStart : c == '|' ? Lead::Bar : Lead::Text;
    }
    // When there are only spaces, last + 1 wraps round to 0, so this is true; empty bytes make it
    // false and keep the earlier lead.
    const bool endsInSpaces = last + 1 != bytes.size();
    if (!endsInSpaces)
        return lead;
    // Spaces after a bar still allow a command, but spaces after a line break do not: "| /say"
    // splits, an indented "/say" is text.
    return lead == Lead::Bar || lead == Lead::BarAndSpaces ? Lead::BarAndSpaces : Lead::Text;
}

void AppendWithoutLineBreaks(std::string& to, std::string_view bytes) {
    std::size_t cr = bytes.find('\r');
    std::size_t lf = bytes.find('\n');
    std::size_t from = 0;
    while (from < bytes.size()) {
        // NoPosition is the largest value, so min picks a break that was found.
        const std::size_t lineBreak = std::min(cr, lf);
        if (lineBreak == NoPosition) {
            to.append(bytes.substr(from));
            return;
        }
        to.append(bytes.substr(from, lineBreak - from));
        from = lineBreak + 1;
        if (cr == lineBreak)
            cr = bytes.find('\r', from);
        else
            lf = bytes.find('\n', from);
    }
}

} // namespace

void PieceSplitter::Store() {
    // Here piece_ is already empty, as Collect gathers nothing once the lines are full.
    if (!playLines_ && stored_ == PopupLineCapacity) {
        ++leftOut_;
        return;
    }
    if (playLines_ && piece_ == EmptyPlayLine)
        piece_.clear();
    PopupLineArray& lines = arrays_.PopupLines;
    if (static_cast<std::size_t>(stored_) == lines.size())
        lines.Append(piece_);
    else
        lines.Set(static_cast<std::size_t>(stored_), piece_);
    ++stored_;
    piece_.clear();
}

void PieceSplitter::Collect(std::string_view bytes) {
    if (playLines_ || stored_ < PopupLineCapacity)
        AppendWithoutLineBreaks(piece_, bytes);
}

void PieceSplitter::StartPiece() {
    // A "/say" that opens the file stores nothing; later ones store even an empty piece, so
    // "/say\r\n/say b" gives "" and "b".
    if (commandSeen_ || !piece_.empty())
        Store();
    commandSeen_ = true;
}

void PieceSplitter::Split(bool atEnd) {
    const std::string_view bytes = unread_;
    // Bytes from `collected` on are not yet part of a piece; from `held` on they wait for more.
    std::size_t collected = 0;
    // Three bytes are the longest unfinished "/say", so "/sa" waits for the next chunk.
    std::size_t held = atEnd ? bytes.size() : bytes.size() - std::min(bytes.size(), std::size_t{3});
    for (std::size_t at = bytes.find(Command); at != NoPosition; at = bytes.find(Command, at + 1)) {
        const std::size_t after = at + Command.size();
        if (after == bytes.size() && !atEnd) {
            // Whether it is a word of its own shows with the next byte.
            held = at;
            break;
        }
        const bool word = after == bytes.size() || bytes[after] == ' ' || IsLineBreak(bytes[after]);
        if (!word)
            continue;
        const Lead lead = LeadAfter(bytes.substr(0, at), lead_);
        if (lead != Lead::LineStart && lead != Lead::BarAndSpaces)
            continue;
        Collect(bytes.substr(collected, at - collected));
        StartPiece();
        collected = after < bytes.size() && bytes[after] == ' ' ? after + 1 : after;
    }
    held = std::max(held, collected);
    Collect(bytes.substr(collected, held - collected));
    // The lead must be taken before the erase, because bytes is a view of unread_.
    lead_ = LeadAfter(bytes.substr(0, held), lead_);
    unread_.erase(0, held);
}

bool PieceSplitter::Feed(std::string_view chunk) {
    if (ended_)
        return false;
    if (const std::size_t eof = chunk.find('\x1a'); eof != NoPosition) {
        chunk = chunk.substr(0, eof);
        ended_ = true;
    }
    unread_.append(chunk);
    Split(ended_);
    return !ended_;
}

int PieceSplitter::Finish() {
    Split(true);
    Store();
    // The count is the last piece's index: an empty file stores one empty piece and sets 0.
    arrays_.ExportLineCount = stored_ - 1;
    return leftOut_;
}
