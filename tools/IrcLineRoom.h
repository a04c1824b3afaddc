#pragma once

#include <string_view>

// How many bytes of a line reach a channel. A server relays at most 512 bytes per message, and
// the copy it relays starts with ":nick!user@host PRIVMSG #channel :" and ends with CR LF. The
// nick and channel are the user's own; the user and host are the longest that servers commonly
// allow (USERLEN 10 with the "~" of an unverified ident counted in, HOSTLEN 63), since the
// server, not the client, fills them in.
constexpr int IrcMessageLimit = 512;
constexpr int LongestUser = 10;
constexpr int LongestHost = 63;

int IrcOverhead(std::string_view nick, std::string_view channel);
// The bytes left for the text of one line; never below 0.
int IrcLineRoom(std::string_view nick, std::string_view channel);
