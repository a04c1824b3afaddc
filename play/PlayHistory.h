#pragma once

#include <QSettings>
#include <QStringList>

// The servers, channels and nicks played to, the last five of each, newest first; never a
// password.
class PlayHistory {
public:
    static constexpr int Kept = 5;

    explicit PlayHistory(QSettings& settings);

    QStringList Servers() const;
    QStringList Channels() const;
    QStringList Nicks() const;
    // Whether the server was last played to in plain text, without TLS.
    bool Plain(const QString& server) const;
    void Remember(const QString& server, bool plain, const QString& channel, const QString& nick);

private:
    QStringList List(const QString& key) const;
    void Push(const QString& key, const QString& value);
    QSettings& settings_;
};
