#include "play/PlayHistory.h"

namespace {

const QString ServersKey = QStringLiteral("Play/Servers");
const QString ChannelsKey = QStringLiteral("Play/Channels");
const QString NicksKey = QStringLiteral("Play/Nicks");

} // namespace

PlayHistory::PlayHistory(QSettings& settings)
    : settings_(settings) {}

QStringList PlayHistory::Servers() const {
    return List(ServersKey);
}
QStringList PlayHistory::Channels() const {
    return List(ChannelsKey);
}
QStringList PlayHistory::Nicks() const {
    return List(NicksKey);
}

void PlayHistory::Remember(const QString& server, const QString& channel, const QString& nick) {
    Push(ServersKey, server);
    Push(ChannelsKey, channel);
    Push(NicksKey, nick);
    settings_.sync();
}

QStringList PlayHistory::List(const QString& key) const {
    return settings_.value(key).toStringList().mid(0, Kept);
}

void PlayHistory::Push(const QString& key, const QString& value) {
    if (value.isEmpty())
        return;
    QStringList list = List(key);
    list.removeAll(value);
    list.prepend(value);
    settings_.setValue(key, list.mid(0, Kept));
}
