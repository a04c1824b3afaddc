/*
 * Subtracts the bytes that surround the text in a relayed message from the limit: 89 fixed plus
 * nick and channel, so 5 and 5 leave 413.
 */
#include "tools/IrcLineRoom.h"

#include <algorithm>
#include <string>

int IrcOverhead(std::string_view nick, std::string_view channel) {
    const std::string_view command = " PRIVMSG ";
    return static_cast<int>(1 + nick.size() + 1 + LongestUser + 1 + LongestHost + command.size() +
                            channel.size() + 2 + 2);
}

int IrcLineRoom(std::string_view nick, std::string_view channel) {
    return std::max(0, IrcMessageLimit - IrcOverhead(nick, channel));
}
