// The play window against a real ngircd: what the user fills in, what the window shows, and the
// questions it asks.
#include "play/PlayWindow.h"
#include "IrcTestServer.h"
#include "play/PlayHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The second line holds two control codes and no visible character, yet it counts as a line: the
// status speaks of 3 lines and the listener must hear it unchanged.
const std::vector<std::string> Lines = {"\x03"
                                        "4,1\xE2\x96\x88\xE2\x96\x88 one",
                                        "\x02\x02", "three"};

// Each test gets its own server, a listener that sits in the channel as a second client, and a
// window whose questions are answered by the fixture instead of a dialog.
class PlayWindowTest : public ::testing::Test {
protected:
    // The server must run before the listener can join. A failed assertion here makes gtest skip
    // the test body, so no test goes on without a server.
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Trouble().toStdString();
        ASSERT_TRUE(listener.Join());
        // Answers yes only when the label of the yes button equals answerYesTo. A test that leaves
        // answerYesTo empty therefore declines a question with a labelled button, and still finds
        // it in questions.
        window.ask = [this](const QString&, const QString& question, const QString& yes) {
            questions << question;
            return yes == answerYesTo;
        };
    }

    void FillIn(int port, bool plain) {
        window.Server->setEditText(QStringLiteral("127.0.0.1:%1").arg(port));
        window.Plain->setChecked(plain);
        window.Channel->setEditText(QStringLiteral("#w"));
        window.Nick->setEditText(QStringLiteral("artist"));
    }

    // Compares only the start of the status and is content with a status that is already there. A
    // test that plays twice must first wait for a different status, or it would take the end of
    // the first play for that of the second.
    bool WaitForStatus(const QString& start) {
        return WaitFor([&] { return window.Status->text().startsWith(start); });
    }

    // Members are built in the order they stand here: the listener's initializer asks the server
    // for its port, so the server has to come first.
    IrcTestServer server;
    ChannelListener listener{server.PlainPort(), "#w"};
    // The nick and channel go into the last line, so hearing "three for artist in #w" proves that
    // what was typed into the fields reached the function that makes the document.
    PlayWindow window{[](const std::string& nick, const std::string& channel) {
        PlayDocument document;
        document.lines = Lines;
        document.lines.back() += " for " + nick + " in " + channel;
        return document;
    }};
    QStringList questions;
    QString answerYesTo;
};

TEST_F(PlayWindowTest, PlaysTheDocumentShowsWhereItIsAndRemembersWhereItWentButNoPassword) {
    FillIn(server.PlainPort(), true);
    window.PlayButton->click();
    // click() runs its slots before it returns, so the buttons are checked at once, before the
    // event loop has handled an answer from the server.
    EXPECT_FALSE(window.PlayButton->isEnabled());
    EXPECT_TRUE(window.StopButton->isEnabled());
    ASSERT_TRUE(WaitForStatus(QStringLiteral("All 3 lines are in #w")))
        << window.Status->text().toStdString();
    // The listener has a connection of its own, so the window can be done before the listener has
    // read the last line.
    ASSERT_TRUE(listener.Sync());
    EXPECT_EQ(listener.Heard(),
              (std::vector<std::string>{Lines[0], Lines[1], "three for artist in #w"}));
    EXPECT_TRUE(window.PlayButton->isEnabled());
    EXPECT_FALSE(window.ResumeButton->isEnabled());
    EXPECT_TRUE(window.Log->toPlainText().contains(QStringLiteral("joined #w as artist")));

    // This server takes no password, so it refuses one.
    window.Password->setText(QStringLiteral("never kept"));
    window.PlayButton->click();
    ASSERT_TRUE(WaitForStatus(QStringLiteral("The server closed the connection: Access denied")))
        << window.Status->text().toStdString();
    // value(0) of an empty list gives an empty string, so a history that was not stored shows up
    // as a failed comparison and not as an access out of range.
    QSettings settings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"));
    PlayHistory history(settings);
    EXPECT_EQ(history.Servers().value(0), QStringLiteral("127.0.0.1:%1").arg(server.PlainPort()));
    EXPECT_EQ(history.Channels().value(0), QStringLiteral("#w"));
    // The next window offers them again, the server with its plain connection.
    PlayWindow next([](const std::string&, const std::string&) { return PlayDocument{}; });
    EXPECT_EQ(next.Server->currentText(), QStringLiteral("127.0.0.1:%1").arg(server.PlainPort()));
    EXPECT_TRUE(next.Plain->isChecked());
    EXPECT_EQ(next.Nick->currentText(), QStringLiteral("artist"));
    // Searches every stored value for the password as a part, so it is also found inside a longer
    // entry.
    for (const QString& key : settings.allKeys())
        EXPECT_FALSE(settings.value(key).toString().contains(QStringLiteral("never kept")))
            << key.toStdString();
}

TEST_F(PlayWindowTest, AnUnvouchedCertificateIsAskedAboutAndOnceAcceptedIsTakenWithoutAsking) {
    FillIn(server.TlsPort(), false);
    answerYesTo = QStringLiteral("Accept");
    window.PlayButton->click();
    ASSERT_TRUE(WaitForStatus(QStringLiteral("All 3 lines")))
        << window.Status->text().toStdString();
    // Must be an ASSERT, since the next line reads questions[0].
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("SHA-256 fingerprint")));
    window.PlayButton->click();
    // The status still reads "All 3 lines" from the first play. Waiting for "Connecting" first
    // makes sure that the next wait sees the end of the second play.
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Connecting")));
    ASSERT_TRUE(WaitForStatus(QStringLiteral("All 3 lines")));
    EXPECT_EQ(questions.size(), 1);
    ASSERT_TRUE(listener.Sync());
    // Two plays of three lines each.
    EXPECT_EQ(listener.Heard().size(), 6u);
}

TEST_F(PlayWindowTest, LinesTooLongAreNamedAndStopWhenTheUserDoesNotTidy) {
    PlayWindow tooLong([](const std::string&, const std::string&) {
        return PlayDocument{
            {"fits", std::string(600, 'x')}, TextEncoding::Utf8, PreviewRules::Classic};
    });
    // The second window shares the fixture's answers and its list of questions; answerYesTo stays
    // empty, so the offer to tidy is declined.
    tooLong.ask = window.ask;
    tooLong.Server->setEditText(QStringLiteral("127.0.0.1:%1").arg(server.PlainPort()));
    tooLong.Plain->setChecked(true);
    tooLong.Channel->setEditText(QStringLiteral("#w"));
    tooLong.Nick->setEditText(QStringLiteral("artist"));
    tooLong.PlayButton->click();
    ASSERT_TRUE(WaitFor([&] {
        return tooLong.Status->text().startsWith(QStringLiteral("Stopped"));
    })) << tooLong.Status->text().toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Line 2 is 600 bytes")));
    ASSERT_TRUE(listener.Sync());
    // Not even "fits" was sent, though it is short enough: the lengths are checked before the
    // first line goes out.
    EXPECT_TRUE(listener.Heard().empty());
}

TEST_F(PlayWindowTest, ResumeAfterALostConnectionGoesOnFromTheFirstLineNotTaken) {
    std::vector<std::string> many;
    // The 40 lines all differ, so a line that was heard gives its position in the document without
    // doubt.
    for (int i = 1; i <= 40; ++i)
        many.push_back("line " + std::to_string(i));
    PlayWindow player([&](const std::string&, const std::string&) {
        return PlayDocument{many, TextEncoding::Utf8, PreviewRules::Classic};
    });
    player.Server->setEditText(QStringLiteral("127.0.0.1:%1").arg(server.PlainPort()));
    player.Plain->setChecked(true);
    player.Channel->setEditText(QStringLiteral("#w"));
    player.Nick->setEditText(QStringLiteral("artist"));
    // A fixed pace slow enough that the server dies in the middle.
    player.FixedPace->setChecked(true);
    player.Rate->setValue(20);
    // Kills the server from within the listener's callback, when 10 of the 40 lines have been
    // heard, so the loss falls in the middle of the play whatever the speed of the machine.
    listener.onHeard = [&](std::size_t count) {
        if (count == 10)
            server.Kill();
    };
    player.PlayButton->click();
    ASSERT_TRUE(WaitFor([&] { return player.ResumeButton->isEnabled(); }))
        << player.Status->text().toStdString();
    EXPECT_TRUE(player.Status->text().contains(QStringLiteral("lost at line")))
        << player.Status->text().toStdString();
    const std::vector<std::string> before = listener.Heard();

    ASSERT_TRUE(server.Start()) << server.Trouble().toStdString();
    // The first listener lost its connection with the server. The new one joins before the resume,
    // so that it misses none of the lines sent again.
    ChannelListener after(server.PlainPort(), "#w");
    ASSERT_TRUE(after.Join());
    player.ResumeButton->click();
    ASSERT_TRUE(WaitFor([&] { return player.Status->text().startsWith(QStringLiteral("All 40")); }))
        << player.Status->text().toStdString();
    ASSERT_TRUE(after.Sync());
    // Every line reached a channel, and those sent again had not been answered for.
    ASSERT_FALSE(after.Heard().empty());
    const auto resumedAt = std::find(many.begin(), many.end(), after.Heard().front());
    EXPECT_EQ(after.Heard(), std::vector<std::string>(resumedAt, many.end()));
    EXPECT_LE(static_cast<std::size_t>(resumedAt - many.begin()), before.size());
    EXPECT_EQ(std::vector<std::string>(before.begin(), before.begin() + (resumedAt - many.begin())),
              std::vector<std::string>(many.begin(), resumedAt));
}

} // namespace
