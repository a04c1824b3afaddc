#pragma once

#include <QStringList>

class QSettings;

// The files opened or saved last, newest first, kept in the user's preferences.
class RecentFiles {
public:
    static constexpr int Kept = 10;

    void Load(const QSettings& settings);
    void Store(QSettings& settings) const;

    // The name goes to the top, once.
    void Add(const QString& name);
    // Takes off the names whose files are gone and returns them.
    QStringList PruneMissing();
    const QStringList& Names() const { return names_; }

private:
    QStringList names_;
};
