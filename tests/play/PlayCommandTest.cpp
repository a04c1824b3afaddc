// "tintrow play" as a user runs it: the real program, as a process, against a real ngircd.
#include "IrcTestServer.h"
#include "cli/CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The exit code -1 stands for a program that crashed; it differs from the 0, 1 and 2 that the
// tests expect.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

// The program in its own folder and configuration place, without a display; the event loop
// keeps running meanwhile, so that the listener hears what comes.
Outcome Tintrow(const QStringList& arguments, const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed rather than emptied, so that nothing in the tester's own session offers the program
    // a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TINTROW_EXECUTABLE), arguments);
    EXPECT_TRUE(WaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError().toStdString()};
}

TEST(PlayCommandTest, ExitsZeroOnlyWhenEveryLineIsSentAndNamesWhereToGoOn) {
    IrcTestServer server;
    ASSERT_TRUE(server.Start()) << server.Trouble().toStdString();
    QTemporaryDir folder;
    QFile art(folder.filePath(QStringLiteral("art.txt")));
    ASSERT_TRUE(art.open(QIODevice::WriteOnly));
    // The literal is split after \x03 because a hex escape would take the digit 4 as part of
    // itself. The bytes E2 96 88 are one full block in UTF-8. The file has three lines, the second
    // of them empty.
    art.write("\x03"
              "4,1\xE2\x96\x88 one\r\n\r\n\x03"
              "9three\r\n");
    art.close();
    ChannelListener listener(server.PlainPort(), "#gal");
    // A channel does not repeat old messages to those who join later, so the listener must be in
    // before anything is played.
    ASSERT_TRUE(listener.Join());
    const QString plain = QStringLiteral("127.0.0.1:%1").arg(server.PlainPort());
    const QStringList play = {"play", "art.txt", "--server", plain,    "--plain", "--channel",
                              "#gal", "--nick",  "artist",   "--kind", "art"};

    const Outcome played = Tintrow(play, folder.path());
    EXPECT_EQ(played.exitCode, 0) << played.err;
    // The program may end while its last lines are still on their way to the listener; Sync waits
    // for them.
    ASSERT_TRUE(listener.Sync());
    // IRC refuses a message without text, so the empty line arrives as bold switched on and off
    // again. It shows nothing but keeps its row in the art.
    EXPECT_EQ(listener.Heard(), (std::vector<std::string>{"\x03"
                                                          "4,1\xE2\x96\x88 one",
                                                          "\x02\x02",
                                                          "\x03"
                                                          "9three"}));

    // In a moderated channel only operators and voiced users may speak. The artist is neither, so
    // the first line is already refused; the empty line counts in the total of three.
    listener.Send("MODE #gal +m");
    const Outcome refused = Tintrow(play, folder.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("refused line 1 of 3"), std::string::npos) << refused.err;

    QStringList tls = play;
    // Index 3 is the address after --server. Without --plain the same play uses the TLS port,
    // whose self-signed certificate is not accepted unasked; the error names the option with which
    // to go on.
    tls[3] = QStringLiteral("127.0.0.1:%1").arg(server.TlsPort());
    tls.removeAll(QStringLiteral("--plain"));
    const Outcome untrusted = Tintrow(tls, folder.path());
    EXPECT_EQ(untrusted.exitCode, 1);
    EXPECT_NE(untrusted.err.find("play again with --accept-certificate "), std::string::npos)
        << untrusted.err;

    // A wrong argument exits with 2, apart from the 1 of a play that failed, so that a script can
    // tell them apart.
    const Outcome usage = Tintrow(QStringList(play) << "--rate"
                                                    << "0",
                                  folder.path());
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("--rate takes lines a second"), std::string::npos) << usage.err;
}

TEST(PlayCommandTest, AnInterruptStopsAtALineAndNamesItToGoOnFrom) {
    IrcTestServer server;
    ASSERT_TRUE(server.Start()) << server.Trouble().toStdString();
    QTemporaryDir folder;
    QFile art(folder.filePath(QStringLiteral("art.txt")));
    ASSERT_TRUE(art.open(QIODevice::WriteOnly));
    std::vector<std::string> lines;
    // Each row has its own number, so a lost, repeated or swapped line shows in the comparison
    // below.
    for (int i = 1; i <= 30; ++i) {
        lines.push_back("row " + std::to_string(i));
        art.write((lines.back() + "\r\n").c_str());
    }
    art.close();
    ChannelListener listener(server.PlainPort(), "#gal");
    ASSERT_TRUE(listener.Join());
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(TINTROW_EXECUTABLE),
                  {"play", "art.txt", "--server",
                   QStringLiteral("127.0.0.1:%1").arg(server.PlainPort()), "--plain", "--channel",
                   "#gal", "--nick", "artist", "--kind", "art", "--rate", "10"});
    // Three rows heard prove that the play is under way before the interrupt. At ten lines a
    // second, most of the thirty are then still to come.
    ASSERT_TRUE(WaitFor([&] { return listener.Heard().size() >= 3; }));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(WaitFor([&] { return process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    ASSERT_TRUE(listener.Sync());
    // Counted only after the program has ended and Sync has returned, so the number is final.
    const std::size_t heard = listener.Heard().size();
    EXPECT_LT(heard, lines.size());
    EXPECT_EQ(listener.Heard(), std::vector<std::string>(lines.begin(), lines.begin() + heard));
    EXPECT_NE(err.find("stopped at line " + std::to_string(heard + 1) + " of 30"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("--from " + std::to_string(heard + 1)), std::string::npos) << err;
}

TEST(PlayCommandLineTest, ReadsThePlayAndRefusesWhatCannotBePlayed) {
    // A value may follow its option after an equals sign, as for --server here, or as the next
    // argument.
    const CommandLine line =
        ParseCommandLine({"play", "a.txt", "--server=irc.x:7000", "--channel", "#c", "--nick", "me",
                          "--rate", "2.5", "--burst", "3", "--kind", "art", "--from", "50"});
    ASSERT_EQ(line.kind, CommandLine::Kind::Play) << line.error;
    EXPECT_EQ(line.play.file, "a.txt");
    EXPECT_EQ(line.play.server, "irc.x:7000");
    // 2.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(line.play.rate, 2.5);
    EXPECT_EQ(line.play.burst, 3);
    EXPECT_EQ(line.play.kind, DocumentKind::Art);
    EXPECT_EQ(line.play.from, 50);
    // Each row breaks one rule: no file, no channel, a burst without a rate, an account without
    // its password, and an option at the end without its value.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } wrong[] = {
        {{"play", "--server", "s", "--channel", "#c", "--nick", "n"}, "play needs one FILE"},
        {{"play", "f", "--server", "s", "--nick", "n"},
         "play needs --server, --channel and --nick"},
        {{"play", "f", "--server", "s", "--channel", "#c", "--nick", "n", "--burst", "4"},
         "--burst goes with --rate"},
        {{"play", "f", "--server", "s", "--channel", "#c", "--nick", "n", "--sasl", "me"},
         "--sasl needs the account's password"},
        {{"play", "f", "--server"}, "--server needs a value"},
    };
    for (const auto& c : wrong) {
        const CommandLine refused = ParseCommandLine(c.arguments);
        EXPECT_EQ(refused.kind, CommandLine::Kind::UsageError);
        // Only the start of the message is compared, so more help may follow it.
        EXPECT_TRUE(refused.error.starts_with(c.error)) << refused.error;
    }
}

} // namespace
