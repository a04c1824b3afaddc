/*
 * Turns the bytes of a connection into lines, and lines into messages. ServerLineReader gathers
 * pieces until a line is complete; ReadServerMessage splits one into prefix, command and
 * parameters, and SourceOf splits the prefix further.
 */
#include "play/ServerMessage.h"

#include <algorithm>

namespace {

// Takes the word off the front of rest, along with the spaces after it, so the next call starts at
// a word. The result points into the caller's text.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (rest.starts_with(' '))
        rest.remove_prefix(1);
    return word;
}

} // namespace

std::string_view ServerMessage::Param(std::size_t index) const {
    return index < params.size() ? std::string_view(params[index]) : std::string_view();
}

std::string_view ServerMessage::Text() const {
    return params.empty() ? std::string_view() : std::string_view(params.back());
}

bool ServerMessage::IsNumeric() const {
    return command.size() == 3 &&
           std::all_of(command.begin(), command.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<ServerMessage> ReadServerMessage(std::string_view line) {
    while (line.starts_with(' '))
        line.remove_prefix(1);
    // Message tags are skipped, not kept.
    if (line.starts_with('@')) {
        NextWord(line);
    }
    ServerMessage message;
    if (line.starts_with(':')) {
        line.remove_prefix(1);
        message.prefix = NextWord(line);
    }
    message.command = NextWord(line);
    if (message.command.empty())
        return std::nullopt;
    for (char& c : message.command)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!line.empty()) {
        // A parameter led by a colon is the last and keeps its spaces: "PRIVMSG #art :a b" gives
        // "#art" and "a b".
        if (line.starts_with(':')) {
            message.params.emplace_back(line.substr(1));
            break;
        }
        message.params.emplace_back(NextWord(line));
    }
    return message;
}

MessageSource SourceOf(std::string_view prefix) {
    MessageSource source;
    const std::size_t at = prefix.find('@');
    const std::string_view nickUser = prefix.substr(0, at);
    if (at != std::string_view::npos)
        source.host = prefix.substr(at + 1);
    const std::size_t bang = nickUser.find('!');
    // A prefix without '!' or '@', such as a server's name, lands whole in nick.
    source.nick = nickUser.substr(0, bang);
    if (bang != std::string_view::npos)
        source.user = nickUser.substr(bang + 1);
    return source;
}

void ServerLineReader::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // pending_ carries an unfinished line from one call to the next. A line over LongestLine
        // is dropped whole, up to its newline, rather than cut.
        if (!skipping_ && pending_.size() + piece.size() <= LongestLine)
            pending_.append(piece);
        else
            skipping_ = true;
        if (end == std::string_view::npos)
            return;
        if (!skipping_) {
            if (pending_.ends_with('\r'))
                pending_.pop_back();
            lines_.push_back(std::move(pending_));
        }
        pending_.clear();
        skipping_ = false;
        bytes.remove_prefix(end + 1);
    }
}

std::optional<std::string> ServerLineReader::Next() {
    // The list is emptied only here, so callers should go on until they get nothing.
    if (taken_ == lines_.size()) {
        lines_.clear();
        taken_ = 0;
        return std::nullopt;
    }
    return std::move(lines_[taken_++]);
}
