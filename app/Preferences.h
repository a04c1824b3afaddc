#pragma once

#include <QSettings>

// The user's preferences beyond the settings file, in the platform's configuration place.
inline QSettings Preferences() {
    return QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow"));
}
