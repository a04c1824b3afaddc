#pragma once

#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedPrompt.h"

#include <QSettings>
#include <QTemporaryDir>

// Each program starts from the preferences of a first start.
struct FirstStart {
    FirstStart() { QSettings(QStringLiteral("Tintrow"), QStringLiteral("Tintrow")).clear(); }
};

// A program of its own, with its settings file in a scratch folder.
struct FreshProgram {
    FirstStart firstStart;
    QTemporaryDir dir;
    RecordingMessages messages;
    ScriptedPrompt prompt;
    Program program{messages, prompt, dir.filePath(QStringLiteral("Tintrow.set")).toStdString()};
    TForm1& form = program.Form1();
};
