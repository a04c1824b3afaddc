// The player against a real ngircd on 127.0.0.1, with a second client in the channel that hears
// what arrives.
#include "IrcTestServer.h"
#include "play/PlaySession.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Its two bytes count in the budgets of 482 and 472 that the tests below expect.
const std::string Channel = "#a";

// Lines of 300 to `longest` bytes of art: colours, UTF-8 blocks and the line's own number.
std::vector<std::string> ArtLines(int count, int longest = 480) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = "\x03" + std::to_string(i % 16) + "," + std::to_string((i + 3) % 16) +
                           "line " + std::to_string(i + 1) + " ";
        const std::size_t length = 300 + static_cast<std::size_t>(i * 37 % (longest - 299));
        // The longer piece has 5 bytes, so a line can end one byte over its length: 296 + 5 = 301
        // for a length of 300. The cut below takes that off.
        while (line.size() + 4 <= length) {
            line += (line.size() % 3 == 0) ? "\xE2\x96\x88"
                                           : "\x03"
                                             "4\xE2\x96\x93";
        }
        line.resize(std::min(line.size(), length));
        // The cut can split a block character, so its continuation bytes are dropped here and its
        // first byte after the loop. A whole character at the end goes too, which costs a few
        // bytes but keeps the line valid UTF-8.
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
            line.pop_back();
        if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xC0)
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines from index `from` on, counted from 0; `from` must not be greater than the number of
// lines.
std::vector<std::string> Range(const std::vector<std::string>& lines, std::size_t from) {
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

class PlayServerTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test talks to a server that
    // did not start.
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Trouble().toStdString(); }

    ServerAddress Plain() const { return {"127.0.0.1", server.PlainPort(), true}; }
    ServerAddress Tls() const { return {"127.0.0.1", server.TlsPort(), false}; }

    PlayRequest Request(std::string nick = "player") const {
        PlayRequest request;
        request.nick = std::move(nick);
        request.channel = Channel;
        return request;
    }

    // Plays the lines from `from` until the session ends; every event is kept.
    std::unique_ptr<PlaySession> Play(const ServerAddress& address, PlayRequest request,
                                      std::vector<std::string> lines, std::size_t from = 0) {
        auto session = std::make_unique<PlaySession>(address, std::move(request), std::move(lines),
                                                     from, trusted);
        // Both signals are connected before Start(), so that nothing the session reports early is
        // missed. The caller has to keep the returned session for as long as it should play.
        QObject::connect(session.get(), &PlaySession::happened,
                         [this](const PlayEvent& event) { events.push_back(event); });
        QObject::connect(session.get(), &PlaySession::ended, [this] { ++ended; });
        session->Start();
        return session;
    }

    // The count carries over from one session to the next, so a test that plays twice must set
    // ended back to 0, or this returns at once.
    bool WaitForEnd(int milliseconds = 30000) {
        return WaitFor([this] { return ended > 0; }, milliseconds);
    }

    // The text of the last event of the kind, or "(none)".
    std::string Last(PlayEvent::Kind kind) const {
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->kind == kind)
                return event->text;
        }
        return "(none)";
    }

    IrcTestServer server;
    QTemporaryDir scratch;
    // Members are built in the order they are declared: the file needs the scratch directory, and
    // the trust store below needs these settings.
    QSettings settings{scratch.filePath("trust.ini"), QSettings::IniFormat};
    TrustedCertificates trusted{settings};
    std::vector<PlayEvent> events;
    int ended = 0;
};

TEST_F(PlayServerTest, EveryLineReachesTheChannelByteForByteInOrder) {
    // The listener joins before the play starts, because a channel does not repeat earlier lines
    // to those who come later.
    ChannelListener listener(server.PlainPort(), Channel);
    ASSERT_TRUE(listener.Join());
    const std::vector<std::string> lines = ArtLines(200);
    // ":p!~p@127.0.0.1 PRIVMSG #a :" and CR LF leave 482 bytes, room for every line.
    const auto session = Play(Plain(), Request("p"), lines);
    ASSERT_TRUE(WaitForEnd(60000)) << Last(PlayEvent::Kind::Failed);
    EXPECT_TRUE(session->Protocol().Whole()) << Last(PlayEvent::Kind::Failed);
    // The listener has a connection of its own and may still be reading when the session has
    // ended, so its lines are waited for before they are compared.
    ASSERT_TRUE(WaitFor([&] { return listener.Heard().size() >= lines.size(); }));
    EXPECT_EQ(listener.Heard(), lines);
    EXPECT_EQ(session->Protocol().Budget(), 482);
}

TEST_F(PlayServerTest, ALineTooLongIsNamedBeforeAnyIsSent) {
    ChannelListener listener(server.PlainPort(), Channel);
    ASSERT_TRUE(listener.Join());
    std::vector<std::string> lines = ArtLines(5);
    lines[3] = std::string(477, 'x');
    const auto session = Play(Plain(), Request(), lines);
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(events.begin(), events.end(), [](const PlayEvent& event) {
            return event.kind == PlayEvent::Kind::LinesDoNotFit;
        });
    }));
    EXPECT_EQ(Last(PlayEvent::Kind::LinesDoNotFit),
              "line 4 is 477 bytes, 5 more than the 472 that one message carries");
    // The session is waiting for the user's word about the long line and would not end by itself.
    session->Stop();
    ASSERT_TRUE(WaitForEnd());
    // Syncing first gives the empty list its meaning; otherwise lines might merely not have
    // arrived yet.
    ASSERT_TRUE(listener.Sync());
    EXPECT_TRUE(listener.Heard().empty());
}

TEST_F(PlayServerTest, AServerKilledAtLine50IsNamedAndResumeSendsTheRestOnce) {
    // ":player!~player@127.0.0.1 PRIVMSG #a :" and CR LF leave 472 bytes.
    const std::vector<std::string> lines = ArtLines(200, 472);
    {
        ChannelListener listener(server.PlainPort(), Channel);
        ASSERT_TRUE(listener.Join());
        PlayRequest request = Request();
        // A PING after each line, so that the server's answers tell exactly what it took.
        request.pace.linesPerPing = 1;
        request.pace.window = 1;
        const auto session = Play(Plain(), request, lines);
        QObject::connect(session.get(), &PlaySession::happened, [&](const PlayEvent& event) {
            if (event.kind == PlayEvent::Kind::Progress && session->Protocol().Confirmed() == 49)
                server.Kill();
        });
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(session->Protocol().Confirmed(), 49u);
        EXPECT_NE(Last(PlayEvent::Kind::Failed).find("at line 50 of 200"), std::string::npos)
            << Last(PlayEvent::Kind::Failed);
        EXPECT_EQ(listener.Heard(), std::vector<std::string>(lines.begin(), lines.begin() + 49));
    }
    ASSERT_TRUE(server.Start()) << server.Trouble().toStdString();
    // The first listener lost its connection with the server. A new one starts with nothing heard,
    // so an exact match with the rest shows that no line was sent twice or left out.
    ChannelListener listener(server.PlainPort(), Channel);
    ASSERT_TRUE(listener.Join());
    ended = 0;
    const auto resumed = Play(Plain(), Request(), lines, 49);
    ASSERT_TRUE(WaitForEnd()) << Last(PlayEvent::Kind::Failed);
    EXPECT_TRUE(resumed->Protocol().Whole()) << Last(PlayEvent::Kind::Failed);
    ASSERT_TRUE(listener.Sync());
    EXPECT_EQ(listener.Heard(), Range(lines, 49));
}

TEST_F(PlayServerTest, ANickInUseGetsAnotherAndThePlayGoesOn) {
    // The listener itself holds the nick player, which forces the session to move on to player_.
    ChannelListener listener(server.PlainPort(), Channel, "player");
    ASSERT_TRUE(listener.Join());
    const auto session = Play(Plain(), Request("player"), ArtLines(3));
    ASSERT_TRUE(WaitForEnd()) << Last(PlayEvent::Kind::Failed);
    EXPECT_TRUE(session->Protocol().Whole());
    EXPECT_EQ(session->Protocol().Relay().nick, "player_");
    ASSERT_TRUE(listener.Sync());
    EXPECT_EQ(listener.Heard(), ArtLines(3));
}

TEST_F(PlayServerTest, ASelfSignedCertificateIsRefusedUntilAcceptedForThatServer) {
    ChannelListener listener(server.PlainPort(), Channel);
    ASSERT_TRUE(listener.Join());
    const auto refused = Play(Tls(), Request(), ArtLines(3));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_NE(Last(PlayEvent::Kind::Failed).find("certificate was refused"), std::string::npos)
        << Last(PlayEvent::Kind::Failed);
    ASSERT_EQ(refused->RefusedFingerprint().size(), 32);
    // The message has to show the very fingerprint that is trusted next, so that the user can
    // compare it before accepting.
    EXPECT_NE(
        Last(PlayEvent::Kind::Failed)
            .find(
                TrustedCertificates::FingerprintText(refused->RefusedFingerprint()).toStdString()),
        std::string::npos);

    // Trust is given for this address and must be stored before the second session makes its
    // connection.
    trusted.Trust(Tls(), refused->RefusedFingerprint());
    ended = 0;
    const auto accepted = Play(Tls(), Request(), ArtLines(3));
    ASSERT_TRUE(WaitForEnd()) << Last(PlayEvent::Kind::Failed);
    EXPECT_TRUE(accepted->Protocol().Whole()) << Last(PlayEvent::Kind::Failed);
    ASSERT_TRUE(listener.Sync());
    EXPECT_EQ(listener.Heard(), ArtLines(3));
}

// The channel refuses the player: each a message of its own, and nothing reaches the channel.
TEST_F(PlayServerTest, AChannelThatRefusesTheNickSaysSoAndNothingIsSent) {
    // The two modes refuse at different points: with +m the player gets into the channel and its
    // first line is turned away, with the ban it does not get in at all.
    const struct {
        const char* mode;
        const char* said;
    } cases[] = {
        {"+m", "the channel refused line 1 of 3"},
        {"+b player!*@*", "cannot join #a: this connection is banned from the channel"},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.mode);
        ChannelListener listener(server.PlainPort(), Channel);
        ASSERT_TRUE(listener.Join());
        // The first to join a channel becomes its operator, which is what allows the listener to
        // set modes.
        listener.Send("MODE " + Channel + " " + refusal.mode);
        ASSERT_TRUE(listener.Sync());
        // Events and the end count of the round before would otherwise satisfy this round's
        // checks.
        events.clear();
        ended = 0;
        const auto session = Play(Plain(), Request(), ArtLines(3));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_TRUE(Last(PlayEvent::Kind::Failed).starts_with(refusal.said))
            << Last(PlayEvent::Kind::Failed);
        ASSERT_TRUE(listener.Sync());
        EXPECT_TRUE(listener.Heard().empty());
        // Takes the mode back by putting a minus for its plus: +b player!*@* becomes -b
        // player!*@*.
        listener.Send("MODE " + Channel + " -" + std::string(refusal.mode).substr(1));
        ASSERT_TRUE(listener.Sync());
    }
}

TEST(PlayPasswordTest, AWrongServerPasswordIsNamedAndTheRightOnePlays) {
    // A server of its own, because the fixture starts one without a password. Both rounds use it,
    // so the refused attempt must not hinder the one that follows.
    IrcTestServer server({.relaxed = true, .password = "sesame"});
    ASSERT_TRUE(server.Start()) << server.Trouble().toStdString();
    QTemporaryDir scratch;
    QSettings settings(scratch.filePath("trust.ini"), QSettings::IniFormat);
    TrustedCertificates trusted(settings);
    for (const std::string password : {"wrong", "sesame"}) {
        SCOPED_TRACE(password);
        PlayRequest request;
        request.nick = "player";
        request.channel = Channel;
        request.password = password;
        PlaySession session({"127.0.0.1", server.PlainPort(), true}, request, {"hello"}, 0,
                            trusted);
        std::string failed;
        bool over = false;
        QObject::connect(&session, &PlaySession::happened, [&](const PlayEvent& event) {
            if (event.kind == PlayEvent::Kind::Failed)
                failed = event.text;
        });
        QObject::connect(&session, &PlaySession::ended, [&] { over = true; });
        session.Start();
        ASSERT_TRUE(WaitFor([&] { return over; }));
        // The wrong password must lead to a failure that speaks of the password, and the right one
        // must see its single line confirmed.
        if (password == "wrong")
            EXPECT_NE(failed.find("password"), std::string::npos) << failed;
        else
            EXPECT_TRUE(session.Protocol().Whole()) << failed;
    }
}

} // namespace
