#pragma once

#include "play/PlayProtocol.h"
#include "play/ServerAddress.h"
#include "play/ServerMessage.h"
#include "play/TrustedCertificates.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSslSocket>
#include <QTimer>
#include <memory>

// One play on one connection: the protocol spoken over Qt's socket, TLS unless plain text was
// asked for, with the system's check of the server's certificate, or the certificate the user
// accepted for this server.
class PlaySession final : public QObject {
    Q_OBJECT
public:
    PlaySession(ServerAddress server, PlayRequest request, std::vector<std::string> lines,
                std::size_t from, TrustedCertificates& trusted, QObject* parent = nullptr);
    ~PlaySession() override;

    void Start();
    void Pause();
    void Resume();
    void Stop();
    void GoOnWith(std::vector<std::string> lines);

    const PlayProtocol& Protocol() const { return protocol_; }
    const ServerAddress& Server() const { return server_; }
    // The fingerprint of a certificate refused because nothing vouches for it, which the user
    // may accept; empty otherwise.
    const QByteArray& RefusedFingerprint() const { return refusedFingerprint_; }
    // Milliseconds since the first line of this session went, or -1.
    std::int64_t PlayingMs() const;

signals:
    void happened(const PlayEvent& event);
    // The play is over, whole or not; the connection is closing.
    void ended();

private:
    void Connected();
    void Read();
    void CheckCertificate(const QList<QSslError>& errors);
    void Lost();
    // Sends what the protocol has to send, reports what happened and sets the next tick.
    void Flush();
    std::int64_t Now() const { return clock_.elapsed(); }

    ServerAddress server_;
    TrustedCertificates& trusted_;
    QElapsedTimer clock_;
    PlayProtocol protocol_;
    QSslSocket socket_;
    QTimer tick_;
    ServerLineReader reader_;
    QByteArray refusedFingerprint_;
    std::int64_t firstLineMs_ = -1;
    bool endedSaid_ = false;
};
