// The conversation with a server, the line budget and the pace, without a server: lines are fed
// in as a server would send them, and what the player would send is read back.
#include "play/PlayProtocol.h"
#include "play/LineBudget.h"
#include "play/Pace.h"
#include "play/PlayHistory.h"
#include "play/ServerAddress.h"
#include "play/ServerMessage.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(ServerMessageTest, ReadsPrefixCommandParametersAndTrailing) {
    // Together the cases fix the reading rules: tags are skipped, the command is put in capitals,
    // a run of spaces separates like one, and the trailing parameter loses one colon but keeps its
    // spaces, even when that leaves it empty.
    const struct {
        const char* line;
        const char* prefix;
        const char* command;
        std::vector<std::string> params;
    } cases[] = {
        {":irc.x 001 me :Welcome home", "irc.x", "001", {"me", "Welcome home"}},
        {"PING :token here", "", "PING", {"token here"}},
        {"@time=2026 :n!u@h privmsg #c ::) hi", "n!u@h", "PRIVMSG", {"#c", ":) hi"}},
        {":s 353 me = #c :a b  ", "s", "353", {"me", "=", "#c", "a b  "}},
        {":s  MODE   #c  +m", "s", "MODE", {"#c", "+m"}},
        {"NOTICE * :", "", "NOTICE", {"*", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<ServerMessage> message = ReadServerMessage(c.line);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->prefix, c.prefix);
        EXPECT_EQ(message->command, c.command);
        EXPECT_EQ(message->params, c.params);
    }
    // Without a command there is no message, however much of a prefix or tags the line holds.
    for (const char* nothing : {"", "   ", ":prefix.only", "@tags :p"})
        EXPECT_FALSE(ReadServerMessage(nothing)) << nothing;
    const MessageSource source = SourceOf("nick!~user@host.example");
    EXPECT_EQ(source.nick, "nick");
    EXPECT_EQ(source.user, "~user");
    EXPECT_EQ(source.host, "host.example");
}

TEST(ServerMessageTest, LinesAreCutAtLineFeedsAndAnEndlessLineIsDropped) {
    ServerLineReader reader;
    // The cut falls inside a command, so PI has to wait in the reader until the next piece
    // completes it. A bare line feed ends a line as well as CR LF does, and the unfinished word
    // last is not handed out.
    reader.Feed("PING :a\r\nPI");
    reader.Feed("NG :b\nlast");
    std::vector<std::string> lines;
    while (const auto line = reader.Next())
        lines.push_back(*line);
    EXPECT_THAT(lines, ElementsAre("PING :a", "PING :b"));
    // One byte past the limit. The word last, still waiting from before, is the start of this same
    // line and goes with it; reading picks up again after the next line feed.
    reader.Feed(std::string(ServerLineReader::LongestLine + 1, 'x'));
    reader.Feed("\r\nPING :c\r\n");
    lines.clear();
    while (const auto line = reader.Next())
        lines.push_back(*line);
    EXPECT_THAT(lines, ElementsAre("PING :c"));
}

TEST(LineBudgetTest, TheBudgetIsWhatTheRelayedPrefixLeaves) {
    // ":nick!~user@127.0.0.1 PRIVMSG #art :" is 36 bytes, and CR LF end the message.
    EXPECT_EQ(LineBudget({"nick", "~user", "127.0.0.1", "#art"}), 512 - 36 - 2);
    // A prefix longer than the whole message gives 0, not a negative budget.
    EXPECT_EQ(LineBudget({std::string(600, 'n'), "u", "h", "#c"}), 0);
    // Without the user and host, the longest that servers commonly allow: 10 and 63.
    EXPECT_EQ(LineBudget({"nick", "", "", "#art"}), 512 - 36 - 2 + 5 + 9 - 10 - 63);
    // The last line is exactly 474 bytes and must pass, while the one of 475 must not. The NUL
    // needs the explicit length, or the string would end at the a.
    const std::vector<std::string> lines = {"fits", std::string(475, 'x'), std::string("a\0b", 3),
                                            "a\rb", std::string(474, 'y')};
    const std::vector<LineProblem> problems = LinesThatDoNotFit(lines, 474);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 1u);
    EXPECT_EQ(problems[0].what, LineProblem::What::TooLong);
    EXPECT_EQ(problems[1].what, LineProblem::What::LineBreakOrNul);
    EXPECT_EQ(problems[2].line, 3u);
    EXPECT_EQ(LineProblemsText({problems[0]}, 474),
              "line 2 is 475 bytes, 1 more than the 474 that one message carries");
}

TEST(ServerAddressTest, ReadsHostAndPortWithTheDefaultOfTheConnection) {
    const struct {
        const char* text;
        bool plain;
        const char* host;
        int port;
    } cases[] = {
        {"irc.example.net", false, "irc.example.net", 6697},
        {"irc.example.net", true, "irc.example.net", 6667},
        {"irc.example.net:7000", false, "irc.example.net", 7000},
        {"[::1]:6697", false, "::1", 6697},
        {"::1", true, "::1", 6667},
    };
    // With no port given, a plain connection gets 6667 and the other kind 6697. A bare ::1 is
    // taken whole as a host, so an IPv6 address needs brackets to carry a port, and the brackets
    // are not part of the host.
    for (const auto& c : cases) {
        const std::optional<ServerAddress> address = ReadServerAddress(c.text, c.plain);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
    }
    // The ports 0 and 65536 lie just outside the valid range of 1 to 65535 on either side.
    for (const char* wrong :
         {"", ":6697", "host:", "host:0", "host:65536", "host:x", "[::1", "a host"})
        EXPECT_FALSE(ReadServerAddress(wrong, false)) << wrong;
}

TEST(PaceTest, AFixedRateSpacesLinesAfterItsBurstAndTheWindowWaitsForTheServer) {
    // Times are in milliseconds. Two lines may go at once as the burst; after that, two lines a
    // second means one every 500.
    Pace fixed({.automatic = false, .linesPerSecond = 2, .burst = 2}, 0);
    EXPECT_EQ(fixed.Wait(0, 0), 0);
    fixed.Took(0);
    EXPECT_EQ(fixed.Wait(0, 1), 0);
    fixed.Took(0);
    EXPECT_EQ(fixed.Wait(0, 2), 500);
    EXPECT_EQ(fixed.Wait(500, 2), 0);
    // Slowing halves the rate from two lines a second to one, so the line taken at 500 puts the
    // next one 1000 later.
    fixed.Slow(500);
    fixed.Took(500);
    EXPECT_EQ(fixed.Wait(500, 0), 1000);

    Pace automatic({.automatic = true, .linesPerPing = 2, .window = 4}, 0);
    // The second argument is the number of lines the server has not answered for. Three leave room
    // in a window of four; at four the answer is -1, meaning that no amount of time helps and a
    // PONG must come first.
    EXPECT_EQ(automatic.Wait(0, 3), 0);
    EXPECT_EQ(automatic.Wait(0, 4), -1);
    // Slowing narrows the window, so two unanswered lines now fill it. It also sets a distance
    // between lines: after one taken at 0 the next is due at 500, which is 400 away at 100.
    automatic.Slow(0);
    EXPECT_EQ(automatic.Wait(0, 2), -1);
    automatic.Took(0);
    EXPECT_EQ(automatic.Wait(100, 0), 400);
}

// A player fed by hand: what it sends, and what it says.
class Conversation {
public:
    Conversation(PlayRequest request, std::vector<std::string> lines, std::size_t from = 0)
        : protocol(std::move(request), std::move(lines), from, 0) {}

    void Connect() {
        protocol.Connected(now);
        Take();
    }
    void Server(const std::string& line) {
        protocol.Receive(line, now);
        Take();
    }
    // Joins as the server echoes it, with the user and host it gives.
    void SignInAndJoin(const std::string& userHost = "~player@127.0.0.1") {
        // The nick is asked of the protocol and not fixed here, so the server's lines name
        // whichever nick the player holds at that moment.
        Connect();
        Server(":irc.x 001 " + protocol.Relay().nick + " :Welcome");
        Server(":" + protocol.Relay().nick + "!" + userHost + " JOIN :#art");
    }
    // Answers every PING sent so far.
    void AnswerPings() {
        // Works on a copy because Server() appends to sent through Take(), which could invalidate
        // the loop's iterators. PINGs that go out during the loop therefore stay unanswered until
        // the next call, while old ones are answered again.
        const std::vector<std::string> asked = sent;
        for (const std::string& line : asked) {
            if (line.starts_with("PING "))
                Server(":irc.x PONG irc.x :" + line.substr(5));
        }
    }
    std::vector<std::string> Privmsgs() const {
        std::vector<std::string> texts;
        for (const std::string& line : sent) {
            if (line.starts_with("PRIVMSG #art :"))
                texts.push_back(line.substr(14));
        }
        return texts;
    }
    // An empty part is found in every text, so passing one asks whether there was any event of
    // that kind.
    bool Said(PlayEvent::Kind kind, const std::string& part) const {
        return std::any_of(events.begin(), events.end(), [&](const PlayEvent& event) {
            return event.kind == kind && event.text.find(part) != std::string::npos;
        });
    }
    // Moves what the protocol has queued to the end of the lists here. Connect() and Server() do
    // it themselves; a test that calls the protocol directly, as with Pause() or Stop(), has to
    // call it before looking at sent or events.
    void Take() {
        for (std::string& line : protocol.TakeOutgoing())
            sent.push_back(std::move(line));
        for (PlayEvent& event : protocol.TakeEvents())
            events.push_back(std::move(event));
    }

    PlayProtocol protocol;
    // No test moves this clock, so lines go out as far as the burst or the window allows at time
    // 0, and further ones need a PONG.
    std::int64_t now = 0;
    // Grows over the whole conversation and is not cleared, so tests compare all of it, or its
    // beginning or end.
    std::vector<std::string> sent;
    std::vector<PlayEvent> events;
};

PlayRequest Request() {
    PlayRequest request;
    request.nick = "player";
    request.channel = "#art";
    return request;
}

TEST(PlayProtocolTest, RegistersWithItsPasswordAnswersPingsAndTakesAnotherNickWhenInUse) {
    PlayRequest request = Request();
    request.password = "open sesame";
    Conversation talk(request, {"one"});
    talk.Connect();
    talk.Server("PING :irc.x");
    // The target is * because the server has not yet accepted a nick. The first refusal is met
    // with an underscore added, the second with a 2 in its place.
    talk.Server(":irc.x 433 * player :Nickname already in use");
    talk.Server(":irc.x 433 * player_ :Nickname already in use");
    talk.Server(":irc.x 001 player2 :Welcome");
    // PASS has to come before NICK and USER, as the protocol requires, and JOIN waits for the 001
    // that ends registration.
    EXPECT_THAT(talk.sent,
                ElementsAre("PASS :open sesame", "NICK player", "USER player 0 * :Tintrow",
                            "PONG irc.x", "NICK player_", "NICK player2", "JOIN #art"));
    EXPECT_EQ(talk.protocol.Relay().nick, "player2");
}

TEST(PlayProtocolTest, ANickTooLongForTheServerIsShortenedToTakeItsMark) {
    Conversation talk(Request(), {"one"});
    talk.Connect();
    talk.Server(":irc.x 433 * player :Nickname already in use");
    // The refused nick is now one the player made up, so it takes the refusal as a matter of
    // length: player_ loses a letter before its mark and becomes playe_, then play_.
    talk.Server(":irc.x 432 * player_ :Erroneous nickname");
    talk.Server(":irc.x 432 * playe_ :Erroneous nickname");
    // Skips the first NICK and the USER line, which every registration without a password starts
    // with.
    EXPECT_THAT(std::vector<std::string>(talk.sent.begin() + 2, talk.sent.end()),
                ElementsAre("NICK player_", "NICK playe_", "NICK play_"));

    // The same 432 for the nick the user chose is reported as a failure, not answered with a
    // changed nick.
    Conversation own(Request(), {"one"});
    own.Connect();
    own.Server(":irc.x 432 * player :Erroneous nickname");
    EXPECT_TRUE(own.Said(PlayEvent::Kind::Failed, "does not take the nick player"));
}

TEST(PlayProtocolTest, SignsInWithSaslPlainWhenAnAccountIsGiven) {
    PlayRequest request = Request();
    request.saslAccount = "artist";
    request.password = "secret";
    Conversation talk(request, {"one"});
    talk.Connect();
    // The * before the list says that more of it follows, so the missing sasl must not yet count
    // as a refusal.
    talk.Server(":irc.x CAP * LS * :multi-prefix");
    talk.Server(":irc.x CAP * LS :sasl=PLAIN,EXTERNAL server-time");
    talk.Server(":irc.x CAP * ACK :sasl");
    // The + is the server's call for the credentials, which must not be sent before it.
    talk.Server("AUTHENTICATE +");
    // CAP END is held back until this success, because it lets the server finish registration. The
    // password goes into the SASL reply alone, so no PASS is expected below.
    talk.Server(":irc.x 903 player :SASL authentication successful");
    // "artist\0artist\0secret" in base64.
    EXPECT_THAT(talk.sent, ElementsAre("CAP LS 302", "NICK player", "USER player 0 * :Tintrow",
                                       "CAP REQ :sasl", "AUTHENTICATE PLAIN",
                                       "AUTHENTICATE YXJ0aXN0AGFydGlzdABzZWNyZXQ=", "CAP END"));
    Conversation refused(request, {"one"});
    refused.Connect();
    // Without the * the list is complete, and now the missing sasl is final.
    refused.Server(":irc.x CAP * LS :multi-prefix");
    EXPECT_TRUE(refused.Said(PlayEvent::Kind::Failed, "offers no SASL"));
}

TEST(PlayProtocolTest, TheBudgetComesFromTheJoinEchoAndLinesThatDoNotFitWaitForTheUsersWord) {
    // ":player!~player@127.0.0.1 PRIVMSG #art :" and CR LF leave 470 bytes.
    Conversation talk(Request(), {"short", std::string(471, 'x')});
    talk.SignInAndJoin();
    EXPECT_EQ(talk.protocol.Budget(), 470);
    // Even the first line, which would fit, is held back: one line that is too long stops the play
    // before anything reaches the channel.
    EXPECT_TRUE(talk.Privmsgs().empty());
    ASSERT_TRUE(talk.Said(PlayEvent::Kind::LinesDoNotFit, "line 2 is 471 bytes"));
    // The lines handed over replace the old ones. The second is now exactly 470 bytes, the most
    // that fits.
    talk.protocol.GoOnWith({"short", std::string(470, 'x')}, 0);
    talk.Take();
    talk.AnswerPings();
    EXPECT_THAT(talk.Privmsgs(), ElementsAre("short", std::string(470, 'x')));
    EXPECT_TRUE(talk.protocol.Whole());

    // A longer host given later leaves less room for the lines not yet sent.
    Conversation cloaked(Request(), {std::string(470, 'x')});
    cloaked.SignInAndJoin("~player@h");
    cloaked.Server(":irc.x 396 player a.much.longer.cloaked.host :is now your displayed host");
    EXPECT_EQ(cloaked.protocol.Budget(), 470 + 8 - 25);
}

TEST(PlayProtocolTest, LinesGoInWindowsAnsweredByPongsAndTheEndPartsAndQuits) {
    PlayRequest request = Request();
    request.pace.linesPerPing = 2;
    request.pace.window = 4;
    Conversation talk(request, {"1", "2", "3", "4", "5"});
    talk.SignInAndJoin();
    EXPECT_THAT(talk.Privmsgs(), ElementsAre("1", "2", "3", "4"));
    talk.Server(":irc.x PONG irc.x :tintrow-1");
    EXPECT_THAT(talk.Privmsgs(), ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_EQ(talk.protocol.Confirmed(), 2u);
    // A PONG the player did not ask for confirms nothing.
    talk.Server(":irc.x PONG irc.x :tintrow-9");
    EXPECT_EQ(talk.protocol.Confirmed(), 2u);
    talk.AnswerPings();
    EXPECT_TRUE(talk.protocol.Whole());
    EXPECT_THAT(std::vector<std::string>(talk.sent.end() - 2, talk.sent.end()),
                ElementsAre("PART #art", "QUIT :played"));
}

TEST(PlayProtocolTest, ARefusalOrALostConnectionNamesTheFirstLineTheServerHasNotTaken) {
    PlayRequest request = Request();
    request.pace.linesPerPing = 1;
    request.pace.window = 2;
    Conversation refused(request, {"1", "2", "3", "4"});
    refused.SignInAndJoin();
    refused.Server(":irc.x PONG irc.x :tintrow-1");
    refused.Server(":irc.x 404 player #art :Cannot send to channel");
    EXPECT_TRUE(refused.Said(PlayEvent::Kind::Failed,
                             "the channel refused line 2 of 4: Cannot send to channel"));
    EXPECT_EQ(refused.sent.back(), "QUIT :stopped");

    Conversation lost(request, {"1", "2", "3", "4"});
    lost.SignInAndJoin();
    lost.Server(":irc.x PONG irc.x :tintrow-1");
    lost.protocol.Disconnected("Connection reset by peer");
    lost.Take();
    EXPECT_TRUE(lost.Said(PlayEvent::Kind::Failed, "lost at line 2 of 4: Connection reset"));
    // The confirmed count outlasts the connection. It is also the index of the first line still to
    // send, counted from 0, which is what a later play starts from.
    EXPECT_EQ(lost.protocol.Confirmed(), 1u);
}

TEST(PlayProtocolTest, StopWaitsForTheServerToAnswerForTheLinesSentAndPauseHoldsTheRest) {
    Conversation talk(Request(), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    talk.SignInAndJoin();
    talk.protocol.Pause();
    talk.Take();
    talk.AnswerPings();
    // The default pace sends four lines before it needs an answer. They are confirmed while
    // paused, yet the room this makes in the window is not used until Resume().
    EXPECT_EQ(talk.Privmsgs().size(), 4u);
    EXPECT_EQ(talk.protocol.Confirmed(), 4u);
    talk.protocol.Resume(0);
    talk.Take();
    EXPECT_EQ(talk.Privmsgs().size(), 8u);
    talk.protocol.Stop(0);
    talk.Take();
    EXPECT_FALSE(talk.protocol.Ended());
    talk.AnswerPings();
    EXPECT_TRUE(talk.Said(PlayEvent::Kind::Stopped, "stopped at line 9 of 10"));
    EXPECT_EQ(talk.Privmsgs().size(), 8u);
    EXPECT_EQ(talk.sent.back(), "QUIT :stopped");
}

TEST(PlayProtocolTest, AThrottlingNoticeSlowsTheFixedRate) {
    PlayRequest request = Request();
    request.pace = {.automatic = false, .linesPerSecond = 4, .burst = 1};
    Conversation talk(request, {"1", "2", "3", "4"});
    talk.SignInAndJoin();
    // The burst of one goes at time 0 and the next line is due after 1000 / 4 = 250; once
    // throttled, the rate halves and the distance becomes 500.
    EXPECT_EQ(talk.protocol.NextTick(0), 250);
    talk.Server(":irc.x NOTICE player :*** You are being throttled, slow down");
    EXPECT_TRUE(talk.Said(PlayEvent::Kind::Slowed, "slower"));
    EXPECT_EQ(talk.protocol.NextTick(0), 500);
    // A user's notice with the same words is only shown.
    Conversation other(request, {"1", "2"});
    other.SignInAndJoin();
    // The prefix tells the two apart: a user's has the form nick!user@host, a server's is a bare
    // name.
    other.Server(":troll!t@h NOTICE player :flood throttled");
    EXPECT_FALSE(other.Said(PlayEvent::Kind::Slowed, ""));
}

TEST(PlayProtocolTest, WhatTheServerSaysIsShownAsTextAndNeverEndsALine) {
    Conversation talk(Request(), {"1"});
    talk.Connect();
    // The length is given so that the NUL and the QUIT behind it are part of the string. The reply
    // to this PING is what the loop at the end examines.
    talk.Server(std::string("PING :a\0QUIT", 12));
    talk.Server(":irc.x NOTICE * :\x03"
                "4red\x07");
    // Both control bytes, the colour code and the bell, come out as U+FFFD, written here as its
    // three UTF-8 bytes.
    EXPECT_TRUE(talk.Said(PlayEvent::Kind::ServerText, "\xEF\xBF\xBD"
                                                       "4red\xEF\xBF\xBD"));
    for (const std::string& line : talk.sent)
        EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
}

TEST(PlayHistoryTest, KeepsTheLastFiveOfEachNewestFirstAndWhetherAServerWasPlain) {
    QTemporaryDir scratch;
    QSettings settings(scratch.filePath("history.ini"), QSettings::IniFormat);
    PlayHistory history(settings);
    // Even numbers are plain, and the channels alternate between #c1 and #c0. A repeated entry
    // moves to the front instead of being listed twice, and the sixth server pushes out s1.
    for (int i = 1; i <= 6; ++i)
        history.Remember(QStringLiteral("s%1").arg(i), i % 2 == 0,
                         QStringLiteral("#c%1").arg(i % 2), QStringLiteral("n"));
    EXPECT_EQ(history.Servers(), QStringList({"s6", "s5", "s4", "s3", "s2"}));
    EXPECT_TRUE(history.Plain(QStringLiteral("s4")));
    EXPECT_FALSE(history.Plain(QStringLiteral("s5")));
    EXPECT_EQ(history.Channels(), QStringList({"#c0", "#c1"}));
    EXPECT_EQ(history.Nicks(), QStringList({"n"}));
    // s4 was stored as plain, since 4 is even; remembering it again must replace that and not keep
    // the first value.
    history.Remember(QStringLiteral("s4"), false, QStringLiteral("#c"), QStringLiteral("n"));
    EXPECT_FALSE(history.Plain(QStringLiteral("s4")));
}

} // namespace
