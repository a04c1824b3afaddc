#pragma once

#include "play/LineBudget.h"
#include "play/Pace.h"
#include "play/ServerMessage.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What the user asked to play, and where.
struct PlayRequest {
    std::string nick;
    std::string channel;
    // A server password, or with an account the password of a SASL PLAIN sign-in; kept in
    // memory only.
    std::string password;
    std::string saslAccount;
    // Leave the channel once every line is there.
    bool partAtEnd = true;
    PaceSettings pace;
};

// What happened, for the window or the command line to show.
struct PlayEvent {
    enum class Kind {
        // The channel is joined and the lines were measured against its budget.
        Joined,
        // Lines that cannot go as they are, before any is sent: the player waits for the word
        // to tidy them (GoOnWith) or to stop.
        LinesDoNotFit,
        // More lines are known to be in the channel.
        Progress,
        // A notice of throttling slowed the pace.
        Slowed,
        // What a server said, as text to show.
        ServerText,
        Finished,
        Stopped,
        Failed,
    };
    Kind kind;
    std::string text;
    std::vector<LineProblem> problems;
};

// The conversation with the server, without the socket: lines come in through Receive, lines to
// send wait in TakeOutgoing, what happened in TakeEvents. Times are milliseconds of any steady
// clock. The lines to play are counted from 0; `from` is the first to send, as after a stop.
class PlayProtocol {
public:
    enum class State {
        Connecting,
        Registering,
        Joining,
        WaitingForWord,
        Playing,
        Paused,
        // Stop was asked: no more lines go, and the server's answer for those sent is awaited,
        // so that the line a stop names is the first the channel has not seen.
        Stopping,
        Done
    };

    PlayProtocol(PlayRequest request, std::vector<std::string> lines, std::size_t from,
                 std::int64_t nowMs);

    void Connected(std::int64_t nowMs);
    void Receive(std::string_view line, std::int64_t nowMs);
    // Time has passed: the pace may let a line go, or the server has been silent too long.
    void Tick(std::int64_t nowMs);
    void Disconnected(std::string_view reason);
    // The connection was given up before it carried anything, for the reason given.
    void Abandon(std::string text);
    // Pause keeps the connection and the channel; Stop leaves the server.
    void Pause();
    void Resume(std::int64_t nowMs);
    void Stop(std::int64_t nowMs);
    // The user's word after LinesDoNotFit: these lines instead, measured again.
    void GoOnWith(std::vector<std::string> lines, std::int64_t nowMs);

    // Each line without its CR LF; no line holds CR, LF or NUL.
    std::vector<std::string> TakeOutgoing();
    std::vector<PlayEvent> TakeEvents();
    // When Tick has something to do, or nothing.
    std::optional<std::int64_t> NextTick(std::int64_t nowMs) const;

    State CurrentState() const { return state_; }
    bool Ended() const { return state_ == State::Done; }
    // Lines the server has taken (a PONG after them came back): the first not taken is where a
    // stopped play goes on.
    std::size_t Confirmed() const { return confirmed_; }
    std::size_t LineCount() const { return lines_.size(); }
    std::size_t FirstLine() const { return from_; }
    // Every line is in the channel.
    bool Whole() const { return whole_; }
    const RelayPrefix& Relay() const { return relay_; }
    int Budget() const { return LineBudget(relay_); }
    const std::vector<std::string>& Lines() const { return lines_; }

    // The most that a server may stay silent while it owes an answer.
    static constexpr std::int64_t SilenceLimitMs = 120000;
    // The most a stop waits for the server to answer for the lines already sent.
    static constexpr std::int64_t StopWaitMs = 15000;
    // Nicks tried after the one asked for is in use.
    static constexpr int NickAttempts = 5;

private:
    void Handle(const ServerMessage& message, std::int64_t nowMs);
    void HandleRegistration(const ServerMessage& message);
    void HandleCapability(const ServerMessage& message);
    void HandleJoined(std::int64_t nowMs);
    void HandleHostChange(std::string_view host, std::int64_t nowMs);
    void MeasureAndPlay(std::int64_t nowMs);
    void Pump(std::int64_t nowMs);
    void Ping();
    void FinishStop();
    void Finish();
    // The server owes an answer: to the connection, the sign-in, the join or a PING.
    bool Owed() const;
    void Confirm(std::string_view token, std::int64_t nowMs);
    void NextNick(std::string_view why);
    void Put(std::string line);
    void Say(PlayEvent::Kind kind, std::string text);
    void Fail(std::string text);
    void End(PlayEvent::Kind kind, std::string text);
    bool IsMe(std::string_view nick) const;
    // "at line 50 of 200", the first line the server has not taken.
    std::string WhereText() const;

    PlayRequest request_;
    std::vector<std::string> lines_;
    std::size_t from_;
    State state_ = State::Connecting;
    RelayPrefix relay_;
    Pace pace_;
    std::size_t sent_;
    std::size_t confirmed_;
    int linesSincePing_ = 0;
    int pingsSent_ = 0;
    // Each PING in flight and the lines sent before it.
    std::deque<std::pair<std::string, std::size_t>> pings_;
    int nickAttempt_ = 0;
    // The longest nick the server took or may take.
    std::size_t nickLength_ = 64;
    bool saslOffered_ = false;
    bool whole_ = false;
    std::int64_t lastHeardMs_;
    std::int64_t stopAskedMs_ = 0;
    std::vector<std::string> outgoing_;
    std::vector<PlayEvent> events_;
};

// Text a server sent, safe to show: each control character (its colour codes too) becomes
// U+FFFD; the other bytes stay as they came, and nothing in them is ever obeyed.
std::string ShownServerText(std::string_view text);
