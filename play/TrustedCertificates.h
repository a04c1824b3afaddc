#pragma once

#include "play/ServerAddress.h"

#include <QByteArray>
#include <QSettings>
#include <QSslCertificate>
#include <QSslError>
#include <QString>

// Certificates the system does not trust that the user accepted, one for each server, known by
// the SHA-256 fingerprint of the certificate: accepted once, the same certificate is taken again
// without asking, and another one is asked about anew.
class TrustedCertificates {
public:
    explicit TrustedCertificates(QSettings& settings);

    bool Trusts(const ServerAddress& server, const QSslCertificate& certificate) const;
    void Trust(const ServerAddress& server, const QByteArray& fingerprint);

    // The fingerprint in hexadecimal pairs, "AB:CD:...".
    static QString FingerprintText(const QByteArray& fingerprint);
    static QByteArray FingerprintOf(const QSslCertificate& certificate);
    // Reads a fingerprint written with or without colons; empty when it is no SHA-256 one.
    static QByteArray ReadFingerprint(const QString& text);
    // Errors that an accepted certificate overrides: those of one no authority vouches for, or
    // made for another name. An expired or revoked one is never taken.
    static bool OnlyUntrusted(const QList<QSslError>& errors);

private:
    static QString KeyOf(const ServerAddress& server);
    QSettings& settings_;
};
