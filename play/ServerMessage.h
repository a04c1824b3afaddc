#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line a server sent, read into its parts: ":prefix COMMAND param param :trailing". The
// trailing parameter is the last of `params`. Message tags ("@a=b ") are skipped.
struct ServerMessage {
    std::string prefix;
    // In upper case; a numeric reply keeps its three digits.
    std::string command;
    std::vector<std::string> params;

    // Parameter `index`, empty when there are fewer.
    std::string_view Param(std::size_t index) const;
    // The last parameter, which carries a reply's words.
    std::string_view Text() const;
    bool IsNumeric() const;
};

// Nothing when the line holds no command.
std::optional<ServerMessage> ReadServerMessage(std::string_view line);

// The parts of a prefix "nick!user@host"; a server's name is all nick.
struct MessageSource {
    std::string nick;
    std::string user;
    std::string host;
};
MessageSource SourceOf(std::string_view prefix);

// Cuts the bytes a server sends into lines at LF, a CR before it dropped. A line longer than any
// server may send is dropped whole, so that a peer that never ends its line cannot fill memory.
class ServerLineReader {
public:
    static constexpr std::size_t LongestLine = 16384;

    void Feed(std::string_view bytes);
    // The next whole line, or nothing until one is complete.
    std::optional<std::string> Next();

private:
    std::string pending_;
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool skipping_ = false;
};
