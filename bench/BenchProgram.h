#pragma once

#include "app/MainWindow.h"
#include "app/Program.h"
#include "files/FileDialogs.h"
#include "platform/UserMessages.h"
#include "tests/support/OffscreenApplication.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Preferences go to a scratch place of this process: what a user chose (the live preview, say)
// would otherwise change what a benchmark measures, and a benchmark must not change it.
inline void UseScratchPreferences() {
    static const QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    // Recovery journals too: a benchmark neither offers nor takes the user's kept changes.
    qputenv("XDG_STATE_HOME", preferences.path().toLocal8Bit());
}

// The whole program as a benchmark drives it, on the offscreen platform: it reads no settings
// file and shows no message, so that only the work measured takes time.
struct BenchProgram {
    class SilentMessages final : public UserMessages {
    public:
        void ShowError(const QString&) override {}
        void ShowNotice(const QString&) override {}
        bool Confirm(const QString&) override { return false; }
    };

    // The application comes before the first widget.
    bool applicationReady = (EnsureOffscreenApplication(), UseScratchPreferences(), true);
    SilentMessages messages;
    FileDialogs dialogs{nullptr};
    Program program{messages, dialogs, "/nonexistent/Tintrow.set"};
    TForm1& form = program.Form1();
};
