/*
 * Keeps a list of absolute file names without duplicates, at most Kept long, and moves it to and
 * from the settings.
 */
#include "app/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString Key = QStringLiteral("recentFiles");
}

// A value of another type, from an older or damaged preferences file, counts as no list.
void RecentFiles::Load(const QSettings& settings) {
    names_.clear();
    const QVariant stored = settings.value(Key);
    // QSettings can hand back a list of one name as a plain string, so that type is accepted too;
    // toStringList makes it a list again.
    if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QString)
        return;
    for (const QString& name : stored.toStringList()) {
        if (!name.isEmpty() && !names_.contains(name) && names_.size() < Kept)
            names_ << name;
    }
}

void RecentFiles::Store(QSettings& settings) const {
    settings.setValue(Key, names_);
}

void RecentFiles::Add(const QString& name) {
    // Made absolute so that a relative and a full name of one file count as the same entry.
    const QString full = QFileInfo(name).absoluteFilePath();
    names_.removeAll(full);
    names_.prepend(full);
    while (names_.size() > Kept)
        names_.removeLast();
}

QStringList RecentFiles::PruneMissing() {
    QStringList gone;
    // Names are gathered first, since removing them inside this loop would upset its iteration.
    for (const QString& name : names_) {
        if (!QFileInfo(name).isFile())
            gone << name;
    }
    for (const QString& name : gone)
        names_.removeAll(name);
    return gone;
}
