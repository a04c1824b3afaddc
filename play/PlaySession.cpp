/*
 * Carries one play over one socket. What comes from the socket, the timer and the callers goes to
 * the protocol, and Flush then writes the lines it wants sent, emits its events and sets the timer
 * for its next step. Times are milliseconds on one clock, started in the constructor. Once the
 * protocol has ended, Flush closes the connection and emits ended() a single time.
 */
#include "play/PlaySession.h"

namespace {

// The protocol is built in the initialiser list, before the clock starts, and elapsed() is
// undefined on a clock that was not started, so that moment counts as 0.
std::int64_t Started(const QElapsedTimer& clock) {
    return clock.isValid() ? clock.elapsed() : 0;
}

} // namespace

PlaySession::PlaySession(ServerAddress server, PlayRequest request, std::vector<std::string> lines,
                         std::size_t from, TrustedCertificates& trusted, QObject* parent)
    : QObject(parent)
    , server_(std::move(server))
    , trusted_(trusted)
    , protocol_(std::move(request), std::move(lines), from, Started(clock_)) {
    clock_.start();
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, [this] {
        protocol_.Tick(Now());
        Flush();
    });
    connect(&socket_, &QSslSocket::readyRead, this, &PlaySession::Read);
    connect(&socket_, &QSslSocket::disconnected, this, &PlaySession::Lost);
    connect(&socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The closing of a connection that ended is no error of the play.
        if (error != QAbstractSocket::RemoteHostClosedError || !protocol_.Ended())
            Lost();
    });
    if (server_.plain)
        connect(&socket_, &QSslSocket::connected, this, &PlaySession::Connected);
    else
        connect(&socket_, &QSslSocket::encrypted, this, &PlaySession::Connected);
    connect(&socket_, &QSslSocket::sslErrors, this, &PlaySession::CheckCertificate);
}

void PlaySession::Start() {
    const QString host = QString::fromStdString(server_.host);
    const auto port = static_cast<quint16>(server_.port);
    if (server_.plain)
        socket_.connectToHost(host, port);
    else
        socket_.connectToHostEncrypted(host, port);
    Flush();
}

void PlaySession::Connected() {
    protocol_.Connected(Now());
    Flush();
}

void PlaySession::CheckCertificate(const QList<QSslError>& errors) {
    const QSslCertificate certificate = socket_.peerCertificate();
    if (TrustedCertificates::OnlyUntrusted(errors) && trusted_.Trusts(server_, certificate)) {
        // This works only while the signal is being handled, so the decision cannot wait for an
        // answer from the user; a refusal ends the session and a new one is started after the
        // answer.
        socket_.ignoreSslErrors();
        return;
    }
    QStringList reasons;
    for (const QSslError& error : errors)
        reasons << error.errorString();
    std::string text =
        "the server's certificate was refused: " + reasons.join(QStringLiteral("; ")).toStdString();
    if (TrustedCertificates::OnlyUntrusted(errors) && !certificate.isNull()) {
        refusedFingerprint_ = TrustedCertificates::FingerprintOf(certificate);
        text += ". Its SHA-256 fingerprint is " +
                TrustedCertificates::FingerprintText(refusedFingerprint_).toStdString() +
                "; accept it only when the server's owner confirms it";
    }
    // Comes before abort(), which can signal the disconnection at once: Lost would then give the
    // protocol the socket's error ahead of this reason.
    protocol_.Abandon(std::move(text));
    socket_.abort();
    Flush();
}

// The socket says it disconnected as it goes, after the timer has gone: nothing here hears it.
PlaySession::~PlaySession() {
    socket_.disconnect(this);
}

void PlaySession::Read() {
    const QByteArray bytes = socket_.readAll();
    reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (const std::optional<std::string> line = reader_.Next()) {
        protocol_.Receive(*line, Now());
        Flush();
    }
}

void PlaySession::Lost() {
    // One failure can arrive here twice, as an error and as a disconnection; endedSaid_ keeps
    // ended() to one.
    protocol_.Disconnected(socket_.errorString().toStdString());
    Flush();
}

void PlaySession::Pause() {
    protocol_.Pause();
    Flush();
}

void PlaySession::Resume() {
    protocol_.Resume(Now());
    Flush();
}

void PlaySession::Stop() {
    protocol_.Stop(Now());
    if (socket_.state() != QAbstractSocket::ConnectedState)
        socket_.abort();
    Flush();
}

void PlaySession::GoOnWith(std::vector<std::string> lines) {
    protocol_.GoOnWith(std::move(lines), Now());
    Flush();
}

std::int64_t PlaySession::PlayingMs() const {
    return firstLineMs_ < 0 ? -1 : Now() - firstLineMs_;
}

void PlaySession::Flush() {
    for (const std::string& line : protocol_.TakeOutgoing()) {
        // Lines sent to log in or join do not count: the playing time runs from the first PRIVMSG.
        if (firstLineMs_ < 0 && line.starts_with("PRIVMSG "))
            firstLineMs_ = Now();
        socket_.write(line.data(), static_cast<qint64>(line.size()));
        socket_.write("\r\n", 2);
    }
    for (const PlayEvent& event : protocol_.TakeEvents())
        emit happened(event);
    if (protocol_.Ended()) {
        tick_.stop();
        // disconnectFromHost() first writes out what is still waiting, so the lines queued above
        // are not cut off.
        if (socket_.state() == QAbstractSocket::ConnectedState)
            socket_.disconnectFromHost();
        if (!endedSaid_) {
            endedSaid_ = true;
            emit ended();
        }
        return;
    }
    // With 5000 as the next time and 4700 now, the timer waits 300 ms; a time already past gives
    // 0. A wait over 600000 ms is cut to that, and the early tick leads back here to set the rest.
    if (const std::optional<std::int64_t> next = protocol_.NextTick(Now()))
        tick_.start(static_cast<int>(std::clamp<std::int64_t>(*next - Now(), 0, 600000)));
    else
        tick_.stop();
}
