#pragma once

#include "app/MainWindow.h"
#include "app/Program.h"
#include "files/FileDialogs.h"
#include "platform/UserMessages.h"
#include "tests/support/OffscreenApplication.h"

#include <QString>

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
    bool applicationReady = (EnsureOffscreenApplication(), true);
    SilentMessages messages;
    FileDialogs dialogs{nullptr};
    Program program{messages, dialogs, "/nonexistent/Tintrow.set"};
    TForm1& form = program.Form1();
};
