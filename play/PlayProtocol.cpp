/*
 * Plays lines into an IRC channel as a state machine without a socket: server lines, clock times
 * and user commands come in, and each may queue messages and events for the caller to collect.
 * Control runs from Connected through registration and the join to MeasureAndPlay; then Pump sends
 * what the pace allows and Ping marks how far it got. A PONG reaches Confirm, which moves
 * confirmed_ up and pumps again. The order confirmed_ <= sent_ <= lines_.size() must hold, since
 * their differences are taken unsigned. Endings go through End, and Done ignores further input.
 */
#include "play/PlayProtocol.h"

#include <QByteArray>
#include <algorithm>

namespace {

// The size test comes first because std::equal reads as many bytes of b as a has. The casts matter
// too: tolower is undefined for a negative char.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Only the text is lowered, so the word must be given in lower case.
bool HoldsWord(std::string_view text, std::string_view word) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

// A server's notice that it holds back what this client sends.
bool SaysThrottled(std::string_view text) {
    for (const std::string_view word :
         {"throttl", "flood", "too fast", "slow down", "rate limit"}) {
        if (HoldsWord(text, word))
            return true;
    }
    return false;
}

// The server offers SASL among the capabilities of a "CAP * LS" line.
bool OffersSasl(std::string_view capabilities) {
    std::string_view rest = capabilities;
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        // A capability may carry a value, so "sasl=PLAIN" is cut at the "=" and compared as
        // "sasl".
        const std::string_view name = rest.substr(0, rest.substr(0, end).find('='));
        if (SameName(name, "sasl"))
            return true;
        // The test for npos is needed: npos + 1 wraps to 0, and the loop would read the same name
        // for ever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

std::string JoinRefusal(std::string_view code) {
    if (code == "471")
        return "the channel is full";
    if (code == "473")
        return "the channel is invite-only";
    if (code == "474")
        return "this connection is banned from the channel";
    if (code == "475")
        return "the channel needs a key";
    if (code == "477")
        return "the channel needs a registered nick";
    if (code == "403")
        return "there is no such channel";
    if (code == "405")
        return "this connection has joined too many channels";
    if (code == "489")
        return "the channel takes secure connections only";
    return "the server refused the join";
}

// The same codes as JoinRefusal words one by one; a code added only here would get its general
// last sentence.
bool RefusesJoin(std::string_view code) {
    for (const std::string_view refusal : {"403", "405", "471", "473", "474", "475", "477", "489"})
        if (code == refusal)
            return true;
    return false;
}

// The PLAIN sign-in in pieces of at most 400 bytes, a piece of exactly 400 followed by "+".
std::vector<std::string> SaslPlainPieces(const std::string& account, const std::string& password) {
    // PLAIN takes three fields parted by NUL: the identity to act as, the one signing in, and the
    // password. The NULs are added as single chars and the size is passed on below, so neither
    // step stops at them.
    const std::string credentials = account + '\0' + account + '\0' + password;
    const QByteArray encoded =
        QByteArray(credentials.data(), static_cast<qsizetype>(credentials.size())).toBase64();
    std::vector<std::string> pieces;
    for (qsizetype at = 0; at < encoded.size(); at += 400)
        pieces.emplace_back(encoded.mid(at, 400).toStdString());
    // A full last piece would leave the server waiting for more. 300 bytes of credentials encode
    // to exactly 400, so they go as one piece and then "+".
    if (pieces.empty() || pieces.back().size() == 400)
        pieces.emplace_back("+");
    return pieces;
}

// A parameter the server reads whole, spaces and all.
std::string LastParam(std::string_view value) {
    // Without the colon an empty value would vanish, a space would split the value, and a leading
    // colon would be taken as the marker.
    return value.empty() || value.find(' ') != std::string_view::npos || value.front() == ':'
               ? ":" + std::string(value)
               : std::string(value);
}

} // namespace

// Lines before `from` count as sent and confirmed, so progress and positions refer to the whole
// list. A `from` past the end is cut to the line count, which leaves nothing to send. The clamp
// reads lines_, already filled, and not the parameter it was moved from.
PlayProtocol::PlayProtocol(PlayRequest request, std::vector<std::string> lines, std::size_t from,
                           std::int64_t nowMs)
    : request_(std::move(request))
    , lines_(std::move(lines))
    , from_(std::min(from, lines_.size()))
    , pace_(request_.pace, nowMs)
    , sent_(from_)
    , confirmed_(from_)
    , lastHeardMs_(nowMs) {
    relay_.nick = request_.nick;
    relay_.channel = request_.channel;
}

void PlayProtocol::Connected(std::int64_t nowMs) {
    if (state_ != State::Connecting)
        return;
    state_ = State::Registering;
    lastHeardMs_ = nowMs;
    // With an account the password belongs to the SASL sign-in, so no PASS goes out. CAP LS goes
    // before NICK and USER because it holds registration open until CAP END.
    if (!request_.saslAccount.empty())
        Put("CAP LS 302");
    else if (!request_.password.empty())
        Put("PASS " + LastParam(request_.password));
    Put("NICK " + relay_.nick);
    Put("USER " + request_.nick + " 0 * :Tintrow");
}

void PlayProtocol::Receive(std::string_view line, std::int64_t nowMs) {
    if (state_ == State::Done)
        return;
    // Any line counts as a sign of life, even one that cannot be read as a message.
    lastHeardMs_ = nowMs;
    if (const std::optional<ServerMessage> message = ReadServerMessage(line))
        Handle(*message, nowMs);
}

// PING and ERROR are dealt with in whatever state the play is; what is left after the shared steps
// goes to the switch, where the state decides its meaning.
void PlayProtocol::Handle(const ServerMessage& message, std::int64_t nowMs) {
    const std::string& command = message.command;
    if (command == "PING") {
        Put("PONG " + LastParam(message.Param(0)));
        return;
    }
    if (command == "ERROR") {
        Fail("the server closed the connection" +
             (state_ == State::Playing || state_ == State::Paused ? " " + WhereText() : "") + ": " +
             ShownServerText(message.Text()));
        return;
    }
    const MessageSource source = SourceOf(message.prefix);
    // A user's message carries a user or host, so a person's notice that speaks of flooding does
    // not slow the play.
    const bool fromServer = source.user.empty() && source.host.empty();
    // There is no return here: an error numeric such as 433 or 404 is shown and then still acted
    // on below.
    if (command == "NOTICE" || (message.IsNumeric() && command[0] >= '4')) {
        Say(PlayEvent::Kind::ServerText, ShownServerText(message.Text()));
        if (command == "NOTICE" && fromServer && state_ != State::Registering &&
            SaysThrottled(message.Text())) {
            pace_.Slow(nowMs);
            Say(PlayEvent::Kind::Slowed,
                "the server asks for a slower pace; lines now go more slowly");
        }
    }
    if (command == "396" && !message.Param(1).empty()) {
        HandleHostChange(message.Param(1), nowMs);
        return;
    }
    if (command == "NICK" && IsMe(source.nick)) {
        relay_.nick = message.Param(0);
        return;
    }
    switch (state_) {
    case State::Registering:
        HandleRegistration(message);
        return;
    case State::Joining:
        if (command == "JOIN" && IsMe(source.nick) && SameName(message.Param(0), relay_.channel)) {
            // The echo of the join carries the user and host the server relays lines with.
            relay_.user = source.user;
            relay_.host = source.host;
            HandleJoined(nowMs);
        } else if (RefusesJoin(command) && SameName(message.Param(1), relay_.channel)) {
            Fail("cannot join " + relay_.channel + ": " + JoinRefusal(command) + " (" +
                 ShownServerText(message.Text()) + ")");
        }
        return;
    case State::Playing:
    case State::Paused:
    case State::WaitingForWord:
    case State::Stopping:
        if (command == "PONG") {
            Confirm(message.Text(), nowMs);
        } else if (command == "404" && SameName(message.Param(1), relay_.channel)) {
            Fail("the channel refused line " + std::to_string(confirmed_ + 1) + " of " +
                 std::to_string(lines_.size()) + ": " + ShownServerText(message.Text()));
        } else if (command == "KICK" && SameName(message.Param(0), relay_.channel) &&
                   IsMe(message.Param(1))) {
            Fail(source.nick + " removed this connection from " + relay_.channel + " " +
                 WhereText() + ": " + ShownServerText(message.Text()));
        } else if (command == "263") {
            pace_.Slow(nowMs);
            Say(PlayEvent::Kind::Slowed, "the server is busy; lines now go more slowly");
        }
        return;
    case State::Connecting:
    case State::Done:
        return;
    }
}

void PlayProtocol::HandleRegistration(const ServerMessage& message) {
    const std::string& command = message.command;
    if (command == "CAP" || command == "AUTHENTICATE" || command == "903" || command == "904" ||
        command == "905" || command == "906" || command == "902" || command == "908") {
        HandleCapability(message);
    } else if (command == "421" && SameName(message.Param(1), "CAP")) {
        // 421 means an unknown command. The play ends here rather than going on without the
        // sign-in that was asked for.
        Fail("the server offers no SASL sign-in");
    } else if (command == "001") {
        // The welcome is addressed to the nick the server registered, which may differ from the
        // one sent. It is taken over before the JOIN, so that IsMe knows the echo.
        if (!message.Param(0).empty())
            relay_.nick = message.Param(0);
        state_ = State::Joining;
        Put("JOIN " + relay_.channel);
    } else if (command == "433" || command == "436") {
        NextNick("is in use");
    } else if (command == "432") {
        NextNick("is not a nick this server takes");
    } else if (command == "464") {
        Fail("the server refused the password");
    } else if (command == "465") {
        Fail("the server bans this connection: " + ShownServerText(message.Text()));
    }
}

void PlayProtocol::HandleCapability(const ServerMessage& message) {
    const std::string& command = message.command;
    if (command == "CAP" && SameName(message.Param(1), "LS")) {
        // A list in several lines marks all but the last with "*".
        saslOffered_ = saslOffered_ || OffersSasl(message.Text());
        // "CAP * LS * :..." has four parameters and more to come; the last line, "CAP * LS :...",
        // has three.
        if (message.params.size() >= 4 && message.Param(2) == "*")
            return;
        if (saslOffered_)
            Put("CAP REQ :sasl");
        else
            Fail("the server offers no SASL sign-in");
    } else if (command == "CAP" && SameName(message.Param(1), "ACK")) {
        Put("AUTHENTICATE PLAIN");
    } else if (command == "CAP" && SameName(message.Param(1), "NAK")) {
        Fail("the server refused SASL sign-in");
    } else if (command == "AUTHENTICATE" && message.Param(0) == "+") {
        for (std::string& piece : SaslPlainPieces(request_.saslAccount, request_.password))
            Put("AUTHENTICATE " + piece);
    } else if (command == "903") {
        // This lets the held registration go on, and 001 follows.
        Put("CAP END");
    } else if (command != "CAP" && command != "AUTHENTICATE") {
        // Left here are 902, 904, 905, 906 and 908. Other CAP replies are passed over.
        Fail("SASL sign-in failed: " + ShownServerText(message.Text()));
    }
}

// Builds the next nick from the one asked for, not from the last one tried, so marks do not pile
// up: "ada" gives "ada_", then "ada2" up to "ada5", and then the play fails.
void PlayProtocol::NextNick(std::string_view why) {
    const std::string refused = relay_.nick;
    // The wording is also the switch, so this literal must match the one HandleRegistration passes
    // for 433 and 436.
    if (why != "is in use") {
        // The nick asked for is the user's word; only a mark of ours may make it too long.
        if (nickAttempt_ == 0 || refused.size() <= 1) {
            Fail("the server does not take the nick " + refused);
            return;
        }
        // One byte less is tried with the same mark: if "abcdefghi_" is refused, the length
        // becomes 9 and "abcdefgh_" follows. Stepping the attempt back cancels the increment
        // below, so a shorter try does not use one up.
        nickLength_ = refused.size() - 1;
        --nickAttempt_;
    }
    if (++nickAttempt_ > NickAttempts) {
        Fail("the nick " + request_.nick + " is in use, and so are the " +
             std::to_string(NickAttempts) + " tried after it");
        return;
    }
    const std::string mark = nickAttempt_ == 1 ? "_" : std::to_string(nickAttempt_);
    // Room for the mark comes out of the nick, and at least one character of it is kept. The test
    // also keeps the unsigned subtraction from wrapping.
    const std::size_t kept = nickLength_ > mark.size() ? nickLength_ - mark.size() : 1;
    relay_.nick = request_.nick.substr(0, kept) + mark;
    Say(PlayEvent::Kind::ServerText,
        "the nick " + refused + " " + std::string(why) + "; trying " + relay_.nick);
    Put("NICK " + relay_.nick);
}

void PlayProtocol::HandleJoined(std::int64_t nowMs) {
    Say(PlayEvent::Kind::Joined, "joined " + relay_.channel + " as " + relay_.nick + "!" +
                                     relay_.user + "@" + relay_.host + "; a line carries " +
                                     std::to_string(Budget()) + " bytes");
    MeasureAndPlay(nowMs);
}

// A new host changes the length of the relayed prefix and with it the budget, so the lines are
// measured again. While the play waits for the user's word the host is only stored, and GoOnWith
// measures against it.
void PlayProtocol::HandleHostChange(std::string_view host, std::int64_t nowMs) {
    if (host == relay_.host)
        return;
    relay_.host = host;
    if (state_ == State::Playing || state_ == State::Paused)
        MeasureAndPlay(nowMs);
}

void PlayProtocol::MeasureAndPlay(std::int64_t nowMs) {
    std::vector<LineProblem> problems = LinesThatDoNotFit(lines_, Budget(), sent_);
    if (!problems.empty()) {
        state_ = State::WaitingForWord;
        // Braced initialisers run left to right, so the text is built before the problems are
        // moved away.
        PlayEvent event{PlayEvent::Kind::LinesDoNotFit, LineProblemsText(problems, Budget()),
                        std::move(problems)};
        events_.push_back(std::move(event));
        return;
    }
    // A host change during a pause must not start the lines again, so Paused stays and Pump then
    // does nothing.
    if (state_ != State::Paused)
        state_ = State::Playing;
    Pump(nowMs);
}

// The count must be the same because sent_, confirmed_ and the numbers in pings_ are positions in
// this list. If the new lines do not fit either, MeasureAndPlay goes back to waiting.
void PlayProtocol::GoOnWith(std::vector<std::string> lines, std::int64_t nowMs) {
    if (state_ != State::WaitingForWord || lines.size() != lines_.size())
        return;
    // Lines already sent stay as they went.
    std::move(lines.begin() + static_cast<std::ptrdiff_t>(sent_), lines.end(),
              lines_.begin() + static_cast<std::ptrdiff_t>(sent_));
    state_ = State::Playing;
    MeasureAndPlay(nowMs);
}

// Sends until the pace says wait. With the default automatic pace and enough lines, four go in one
// call, with a PING after the second and the fourth; then the window of 4 is full. The PONG for
// the first PING confirms two lines and makes room for two more.
void PlayProtocol::Pump(std::int64_t nowMs) {
    while (state_ == State::Playing && sent_ < lines_.size() &&
           pace_.Wait(nowMs, sent_ - confirmed_) == 0) {
        Put("PRIVMSG " + relay_.channel + " :" + lines_[sent_]);
        ++sent_;
        ++linesSincePing_;
        pace_.Took(nowMs);
        // A PING also goes after the last line and whenever the next line must wait. Otherwise
        // lines could stay unconfirmed with no answer on its way, and neither the window nor the
        // end of the play would move.
        if (linesSincePing_ >= pace_.LinesPerPing() || sent_ == lines_.size() ||
            pace_.Wait(nowMs, sent_ - confirmed_) != 0)
            Ping();
    }
    // This also ends a play that had nothing left to send when the channel was joined.
    if (state_ == State::Playing && confirmed_ == lines_.size())
        Finish();
}

// PART is queued before End queues QUIT, so the channel is left first.
void PlayProtocol::Finish() {
    whole_ = true;
    if (request_.partAtEnd)
        Put("PART " + relay_.channel);
    End(PlayEvent::Kind::Finished,
        (lines_.size() == 1 ? "the line is in "
                            : "all " + std::to_string(lines_.size()) + " lines are in ") +
            relay_.channel);
}

void PlayProtocol::Ping() {
    // The last PING already covers everything sent, so Pause and Stop may call this freely.
    if (linesSincePing_ == 0)
        return;
    std::string token = "tintrow-" + std::to_string(++pingsSent_);
    Put("PING " + token);
    // The token is paired with the number of lines sent before it, and its PONG confirms them all.
    pings_.emplace_back(std::move(token), sent_);
    linesSincePing_ = 0;
}

void PlayProtocol::Confirm(std::string_view token, std::int64_t nowMs) {
    const auto answered = std::find_if(pings_.begin(), pings_.end(),
                                       [&](const auto& ping) { return ping.first == token; });
    if (answered == pings_.end())
        return;
    confirmed_ = std::max(confirmed_, answered->second);
    pings_.erase(pings_.begin(), answered + 1);
    Say(PlayEvent::Kind::Progress, {});
    // Each of these two acts only in its own state, Stopping or Playing, so no test is needed
    // here.
    FinishStop();
    Pump(nowMs);
}

void PlayProtocol::Tick(std::int64_t nowMs) {
    if (state_ == State::Done)
        return;
    if (state_ == State::Stopping && nowMs - stopAskedMs_ >= StopWaitMs) {
        // The wait is over: with no PINGs left FinishStop can end the play, and it reports only
        // what was confirmed.
        pings_.clear();
        FinishStop();
        return;
    }
    if (Owed() && nowMs - lastHeardMs_ >= SilenceLimitMs) {
        Fail("the server has not answered for " + std::to_string(SilenceLimitMs / 1000) +
             " seconds" + (state_ == State::Playing ? " " + WhereText() : ""));
        return;
    }
    Pump(nowMs);
}

// Gives the earliest of the deadlines that apply. A paused play with no PING in flight has none.
std::optional<std::int64_t> PlayProtocol::NextTick(std::int64_t nowMs) const {
    if (state_ == State::Done)
        return std::nullopt;
    std::optional<std::int64_t> next;
    if (Owed())
        next = lastHeardMs_ + SilenceLimitMs;
    if (state_ == State::Stopping)
        next = std::min(next.value_or(stopAskedMs_ + StopWaitMs), stopAskedMs_ + StopWaitMs);
    if (state_ == State::Playing && sent_ < lines_.size()) {
        const std::int64_t wait = pace_.Wait(nowMs, sent_ - confirmed_);
        // A wait of -1 sets no time, because only a PONG can open the window and that comes
        // through Receive.
        if (wait >= 0)
            next = std::min(next.value_or(nowMs + wait), nowMs + wait);
    }
    return next;
}

bool PlayProtocol::Owed() const {
    return state_ == State::Connecting || state_ == State::Registering ||
           state_ == State::Joining || !pings_.empty();
}

void PlayProtocol::Disconnected(std::string_view reason) {
    if (state_ == State::Done)
        return;
    const std::string why = reason.empty() ? std::string() : ": " + std::string(reason);
    if (state_ == State::Connecting)
        Fail("cannot connect to the server" + why);
    else if (state_ == State::Registering || state_ == State::Joining)
        Fail("the connection was lost before the channel was joined" + why);
    else
        Fail("the connection was lost " + WhereText() + why);
}

void PlayProtocol::Abandon(std::string text) {
    if (state_ != State::Done)
        Fail(std::move(text));
}

void PlayProtocol::Pause() {
    if (state_ != State::Playing)
        return;
    state_ = State::Paused;
    // Lines sent since the last PING get one now, so they can be confirmed during the pause.
    Ping();
}

void PlayProtocol::Resume(std::int64_t nowMs) {
    if (state_ != State::Paused)
        return;
    state_ = State::Playing;
    // Pump also finishes a play whose last PONG came while it was paused.
    Pump(nowMs);
}

// Before the join no line is out, so the play ends at once. Later the last lines get their PING
// first, and FinishStop ends straight away only if nothing is in flight.
void PlayProtocol::Stop(std::int64_t nowMs) {
    if (state_ == State::Done || state_ == State::Stopping)
        return;
    if (state_ != State::Playing && state_ != State::Paused && state_ != State::WaitingForWord) {
        End(PlayEvent::Kind::Stopped, "stopped before the channel was joined");
        return;
    }
    state_ = State::Stopping;
    stopAskedMs_ = nowMs;
    Ping();
    FinishStop();
}

void PlayProtocol::FinishStop() {
    if (state_ != State::Stopping || !pings_.empty())
        return;
    // A stop asked for after the last line went out still counts as finished once every line is
    // confirmed.
    if (confirmed_ < lines_.size())
        End(PlayEvent::Kind::Stopped, "stopped " + WhereText());
    else
        Finish();
}

void PlayProtocol::Fail(std::string text) {
    End(PlayEvent::Kind::Failed, std::move(text));
}

// The state is read before it becomes Done, as no QUIT is queued for a connection that was never
// made. There is no test for Done here, so callers must make it: a second call would queue another
// closing event.
void PlayProtocol::End(PlayEvent::Kind kind, std::string text) {
    if (state_ != State::Connecting)
        Put("QUIT :" + std::string(kind == PlayEvent::Kind::Finished ? "played" : "stopped"));
    state_ = State::Done;
    pings_.clear();
    Say(kind, std::move(text));
}

std::string PlayProtocol::WhereText() const {
    return "at line " + std::to_string(confirmed_ + 1) + " of " + std::to_string(lines_.size());
}

bool PlayProtocol::IsMe(std::string_view nick) const {
    return SameName(nick, relay_.nick);
}

// The limit counts the CR LF that is not yet in the line, hence the + 2. The set of forbidden
// bytes is given its length of 3 because it would otherwise end at its NUL.
void PlayProtocol::Put(std::string line) {
    // Nothing the server sent, nor anything in a line, may end a message early or start another.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
        line.size() + 2 > static_cast<std::size_t>(RelayedMessageLimit))
        return;
    outgoing_.push_back(std::move(line));
}

void PlayProtocol::Say(PlayEvent::Kind kind, std::string text) {
    events_.push_back({kind, std::move(text), {}});
}

// The exchange leaves an empty queue behind, so each message is handed out once.
std::vector<std::string> PlayProtocol::TakeOutgoing() {
    return std::exchange(outgoing_, {});
}

std::vector<PlayEvent> PlayProtocol::TakeEvents() {
    return std::exchange(events_, {});
}

std::string ShownServerText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 text would be negative and pass as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            shown += "\xEF\xBF\xBD";
        else
            shown += c;
    }
    return shown;
}
