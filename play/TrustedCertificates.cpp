/*
 * Keeps one accepted certificate digest for each host and port in the settings, as hexadecimal
 * text. Trust overwrites what the key held, and Trusts digests the presented certificate anew and
 * compares the two.
 */
#include "play/TrustedCertificates.h"

#include <QCryptographicHash>
#include <QUrl>

TrustedCertificates::TrustedCertificates(QSettings& settings)
    : settings_(settings) {}

QString TrustedCertificates::KeyOf(const ServerAddress& server) {
    // Percent-encoded, so that no host name reaches into another key.
    return QStringLiteral("PlayTrustedCertificates/") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(server.host))) +
           QStringLiteral("%3A") + QString::number(server.port);
}

bool TrustedCertificates::Trusts(const ServerAddress& server,
                                 const QSslCertificate& certificate) const {
    const QByteArray fingerprint = FingerprintOf(certificate);
    // A null certificate has an empty digest, which would equal the empty value read for a server
    // with no entry, so it is ruled out first.
    return !certificate.isNull() &&
           settings_.value(KeyOf(server)).toByteArray() == fingerprint.toHex();
}

void TrustedCertificates::Trust(const ServerAddress& server, const QByteArray& fingerprint) {
    settings_.setValue(KeyOf(server), fingerprint.toHex());
    settings_.sync();
}

QString TrustedCertificates::FingerprintText(const QByteArray& fingerprint) {
    return QString::fromLatin1(fingerprint.toHex(':').toUpper());
}

QByteArray TrustedCertificates::FingerprintOf(const QSslCertificate& certificate) {
    return certificate.digest(QCryptographicHash::Sha256);
}

QByteArray TrustedCertificates::ReadFingerprint(const QString& text) {
    QString hex = text.trimmed();
    hex.remove(QLatin1Char(':'));
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // fromHex skips characters that are not hexadecimal, so 63 digits and a "g" still give 32
    // bytes; only turning them back into text shows the difference.
    if (hex.size() != 64 || bytes.size() != 32 || bytes.toHex() != hex.toLower().toLatin1())
        return {};
    return bytes;
}

bool TrustedCertificates::OnlyUntrusted(const QList<QSslError>& errors) {
    // One error outside the list refuses the whole set, so a self-signed certificate that has also
    // expired gives false. An empty list gives true.
    for (const QSslError& error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::HostNameMismatch:
            break;
        default:
            return false;
        }
    }
    return true;
}
