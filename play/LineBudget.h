#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Who a channel sees a line come from: the server relays each line as
// ":nick!user@host PRIVMSG #channel :text" CR LF, in at most 512 bytes, with the user and host it
// gives this connection, which only it knows.
struct RelayPrefix {
    std::string nick;
    std::string user;
    std::string host;
    std::string channel;
};

constexpr int RelayedMessageLimit = 512;

// The bytes left for the text of one line; never below 0.
int LineBudget(const RelayPrefix& relay);

// A line that cannot go as it is: longer than the budget, or holding a byte that ends or breaks
// an IRC message (CR, LF, NUL). Lines count from 0 here and from 1 where the user reads them.
struct LineProblem {
    enum class What { TooLong, LineBreakOrNul };
    std::size_t line = 0;
    What what = What::TooLong;
    std::size_t bytes = 0;
};

// The lines from `from` on that cannot go as they are, in order.
std::vector<LineProblem> LinesThatDoNotFit(const std::vector<std::string>& lines, int budget,
                                           std::size_t from = 0);
bool FitsTheWire(std::string_view line, int budget);

// "line 3 is 523 bytes, 41 more than the 482 that one message carries"; the first ten named, a
// count of the others after them.
std::string LineProblemsText(const std::vector<LineProblem>& problems, int budget);
