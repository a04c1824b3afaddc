/*
 * Works out how many bytes of text fit in one relayed IRC message and finds the lines that break
 * that limit. LineBudget gives the number, which the checks and the message text then take as
 * `budget`. It must not be negative there, because the comparisons cast it to an unsigned type.
 */
#include "play/LineBudget.h"

#include "tools/IrcLineRoom.h"

#include <algorithm>

namespace {

constexpr std::size_t ProblemsNamed = 10;

std::string ProblemText(const LineProblem& problem, int budget) {
    const std::string line = "line " + std::to_string(problem.line + 1);
    if (problem.what == LineProblem::What::LineBreakOrNul)
        return line + " holds a line break or a NUL byte, which no IRC message can carry";
    // The subtraction is unsigned and relies on a TooLong problem having more bytes than the same
    // budget.
    return line + " is " + std::to_string(problem.bytes) + " bytes, " +
           std::to_string(problem.bytes - static_cast<std::size_t>(budget)) + " more than the " +
           std::to_string(budget) + " that one message carries";
}

} // namespace

int LineBudget(const RelayPrefix& relay) {
    // A server that leaves the user or host out of the echo of the join still relays them:
    // count the longest that servers commonly allow.
    const std::size_t user = relay.user.empty() ? LongestUser : relay.user.size();
    const std::size_t host = relay.host.empty() ? LongestHost : relay.host.size();
    // Nick "bob", user "bob", host "example.org" and channel "#art" cost 20 + 9 + 4 + 4 = 37
    // bytes, which leaves 475 for the text.
    const std::size_t overhead = 1 + relay.nick.size() + 1 + user + 1 + host +
                                 std::string_view(" PRIVMSG ").size() + relay.channel.size() +
                                 std::string_view(" :\r\n").size();
    return std::max(0, RelayedMessageLimit - static_cast<int>(overhead));
}

bool FitsTheWire(std::string_view line, int budget) {
    // The length 3 is given because the view would otherwise stop at the NUL and not search for
    // it.
    return line.size() <= static_cast<std::size_t>(budget) &&
           line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::vector<LineProblem> LinesThatDoNotFit(const std::vector<std::string>& lines, int budget,
                                           std::size_t from) {
    std::vector<LineProblem> problems;
    // Problems keep the index in the whole list, not the distance from `from`; a start past the
    // end finds nothing.
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Tested first, so a line that is also too long is reported once, for the forbidden byte.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            problems.push_back({i, LineProblem::What::LineBreakOrNul, line.size()});
        else if (line.size() > static_cast<std::size_t>(budget))
            problems.push_back({i, LineProblem::What::TooLong, line.size()});
    }
    return problems;
}

std::string LineProblemsText(const std::vector<LineProblem>& problems, int budget) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < ProblemsNamed; ++i)
        text += (i > 0 ? "; " : "") + ProblemText(problems[i], budget);
    // With 13 problems, ten are named and "; and 3 lines more" follows.
    if (problems.size() > ProblemsNamed)
        text += "; and " + std::to_string(problems.size() - ProblemsNamed) + " lines more";
    return text;
}
