/*
 * Runs a real ngircd as a child process and talks to it through a client socket in the test's own
 * thread. The server's constructor picks ports and writes the configuration; Start launches the
 * process and waits until both ports accept. The listener's socket calls Read from the event loop,
 * and Read fills the lists that Join and Sync watch. Those waits go through WaitFor, which keeps
 * the event loop turning; without it no line would arrive.
 */
#include "IrcTestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

namespace {

// Port 0 lets the system choose an unused port. The probe closes on return, which frees the number
// for ngircd to bind.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    // The condition is tested before the deadline, so one that already holds succeeds even with no
    // time given. The short sleep keeps the loop from taking a whole processor.
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// The ports are chosen here and not in Start, so that a server started again after Kill is found
// at the same address. WriteFiles comes last because the configuration contains both.
IrcTestServer::IrcTestServer(Options options)
    : options_(std::move(options)) {
    plainPort_ = FreePort();
    tlsPort_ = FreePort();
    WriteFiles();
}

IrcTestServer::~IrcTestServer() {
    Kill();
}

void IrcTestServer::WriteFiles() {
    const QString dir = dir_.path();
    // -nodes leaves the key without a passphrase, since nobody is there to type one when ngircd
    // reads it.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   dir + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                   dir + QStringLiteral("/cert.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
    openssl.waitForFinished(60000);
    // Penalties off lets lines through as fast as they come; ngircd's other limits stay.
    const QString limits = options_.relaxed ? QStringLiteral("MaxPenaltyTime = 0\n") : QString();
    const QString password =
        options_.password.empty()
            ? QString()
            : QStringLiteral("Password = %1\n").arg(QString::fromStdString(options_.password));
    // The password line falls in [Global] and the penalty line in [Limits]. Each is either empty
    // or a whole line with its newline, so the sections stay intact in both cases.
    const QString config = QStringLiteral("[Global]\nName = irc.test.local\nInfo = test\n"
                                          "Listen = 127.0.0.1\nPorts = %1\nMotdPhrase = test\n%2"
                                          "[Limits]\nPingTimeout = 300\nPongTimeout = 60\n%3"
                                          "[Options]\nDNS = no\nIdent = no\nPAM = no\n"
                                          "[SSL]\nCertFile = %4/cert.pem\nKeyFile = %4/key.pem\n"
                                          "Ports = %5\n")
                               .arg(plainPort_)
                               .arg(password, limits, dir)
                               .arg(tlsPort_);
    QFile file(dir + QStringLiteral("/ngircd.conf"));
    file.open(QIODevice::WriteOnly);
    file.write(config.toUtf8());
}

bool IrcTestServer::Start() {
    // -n keeps it in the foreground, so that the test holds it; run as root, it takes the
    // "nobody" user itself after reading its files, and needs no PID file.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral("ngircd"),
                   {QStringLiteral("-n"), QStringLiteral("-f"), dir_.path() + "/ngircd.conf"});
    if (!process_.waitForStarted(10000)) {
        trouble_ = QStringLiteral("ngircd did not start: ") + process_.errorString();
        return false;
    }
    const bool up = WaitFor(
        [this] {
            // Both ports must accept a TCP connection; no TLS handshake is made. The abort drops
            // the first connection at once, so that the same socket can connect again.
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(tlsPort_));
            const bool tls = probe.waitForConnected(200);
            probe.abort();
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(plainPort_));
            return tls && probe.waitForConnected(200);
        },
        30000);
    if (!up)
        trouble_ =
            QStringLiteral("ngircd did not listen: ") + QString::fromLocal8Bit(process_.readAll());
    return up;
}

void IrcTestServer::Kill() {
    // This lets the destructor run after a test has already called Kill.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waiting for the end means that the old process has let go of the ports before Start uses
    // them again.
    process_.waitForFinished(10000);
}

ChannelListener::ChannelListener(int port, std::string channel, std::string nick)
    : port_(port)
    , channel_(std::move(channel))
    , nick_(std::move(nick)) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
}

bool ChannelListener::Join() {
    socket_.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
    if (!socket_.waitForConnected(10000))
        return false;
    // The server takes a JOIN only after registration, which the 001 reply confirms. The 366 reply
    // ends the list of names sent on joining, so from then on the listener is in the channel.
    Send("NICK " + nick_);
    Send("USER " + nick_ + " 0 * :listener");
    if (!WaitFor([this] {
            return std::any_of(lines_.begin(), lines_.end(),
                               [](const std::string& l) { return l.find(" 001 ") != l.npos; });
        }))
        return false;
    Send("JOIN " + channel_);
    return WaitFor([this] {
        return std::any_of(lines_.begin(), lines_.end(),
                           [](const std::string& l) { return l.find(" 366 ") != l.npos; });
    });
}

void ChannelListener::Send(const std::string& line) {
    socket_.write((line + "\r\n").c_str());
    // Hands the line to the system now instead of at the next turn of the event loop.
    socket_.flush();
}

bool ChannelListener::Sync() {
    // A new token for each call keeps an earlier PONG, still in lines_, from ending the wait.
    // Channel texts the server queued for this client before its PONG have been read by then.
    static int syncs = 0;
    const std::string token = "sync" + std::to_string(++syncs);
    Send("PING " + token);
    return WaitFor([&] {
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) {
            return l.find("PONG") != l.npos && l.ends_with(token);
        });
    });
}

void ChannelListener::Read() {
    pending_ += socket_.readAll();
    // TCP may cut a line anywhere. Only complete lines are taken, and the rest stays in pending_
    // until more bytes come.
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        std::string line = pending_.left(end).toStdString();
        pending_.remove(0, end + 1);
        if (line.ends_with('\r'))
            line.pop_back();
        // An unanswered PING would make the server drop the listener.
        if (line.starts_with("PING "))
            Send("PONG " + line.substr(5));
        const std::string relay = " PRIVMSG " + channel_ + " :";
        // The command must follow the sender directly, at the line's first space, so that the same
        // words inside a message do not count. From ":artist!u@h PRIVMSG #gal :row 1" the text
        // kept is "row 1".
        if (const std::size_t at = line.find(relay);
            line.starts_with(':') && at != line.npos && line.find(' ') == at) {
            heard_.push_back(line.substr(at + relay.size()));
            if (onHeard)
                onHeard(heard_.size());
        }
        lines_.push_back(std::move(line));
    }
}
