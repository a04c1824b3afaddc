/*
 * Keeps short recent-use lists in QSettings, one key per list, with the servers played to in plain
 * text in a list of their own. Reads go through List, which cuts what is stored to Kept entries.
 * Remember does the writing, mostly through Push, and ends with a sync.
 */
#include "play/PlayHistory.h"

namespace {

const QString ServersKey = QStringLiteral("Play/Servers");
const QString ChannelsKey = QStringLiteral("Play/Channels");
const QString NicksKey = QStringLiteral("Play/Nicks");
const QString PlainKey = QStringLiteral("Play/PlainServers");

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

bool PlayHistory::Plain(const QString& server) const {
    return List(PlainKey).contains(server);
}

void PlayHistory::Remember(const QString& server, bool plain, const QString& channel,
                           const QString& nick) {
    Push(ServersKey, server);
    // The server is taken out first and put back only when plain, so a later play over TLS clears
    // its mark.
    QStringList plainServers = List(PlainKey);
    plainServers.removeAll(server);
    if (plain)
        plainServers.prepend(server);
    settings_.setValue(PlainKey, plainServers.mid(0, Kept));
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
    // Removing before prepending moves a repeated value to the front: pushing a onto b, a leaves
    // a, b.
    list.removeAll(value);
    list.prepend(value);
    settings_.setValue(key, list.mid(0, Kept));
}
