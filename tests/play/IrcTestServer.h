#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

// An ngircd of the test's own on 127.0.0.1: a plain port, and a TLS port with a self-signed
// certificate made for it. Relaxed, it takes lines as fast as they come; otherwise it keeps its
// default flood limits.
class IrcTestServer {
public:
    struct Options {
        bool relaxed = true;
        std::string password;
    };
    explicit IrcTestServer(Options options);
    IrcTestServer()
        : IrcTestServer(Options{}) {}
    ~IrcTestServer();

    // Starts it, on the same ports when it ran before; false when it did not come up.
    bool Start();
    // Kills it at once, as a crash would.
    void Kill();

    int PlainPort() const { return plainPort_; }
    int TlsPort() const { return tlsPort_; }
    // Why it could not start, with its log.
    QString Trouble() const { return trouble_; }

private:
    void WriteFiles();

    Options options_;
    QTemporaryDir dir_;
    QProcess process_;
    int plainPort_ = 0;
    int tlsPort_ = 0;
    QString trouble_;
};

// A second client in the channel that hears what the player sends: it joins first, so it holds
// the channel's operator status and sets its modes.
class ChannelListener {
public:
    ChannelListener(int port, std::string channel, std::string nick = "listener");

    // Connects and joins; false when that did not happen within the time.
    bool Join();
    void Send(const std::string& line);
    // Waits for the server's answer to everything sent before.
    bool Sync();
    // The text of each PRIVMSG to the channel, byte for byte, in order.
    const std::vector<std::string>& Heard() const { return heard_; }
    // Called for each text heard, as it comes.
    std::function<void(std::size_t count)> onHeard;

private:
    void Read();

    int port_;
    std::string channel_;
    std::string nick_;
    QTcpSocket socket_;
    QByteArray pending_;
    std::vector<std::string> heard_;
    std::vector<std::string> lines_;
};

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000);
