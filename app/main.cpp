#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/ProgramIcon.h"
#include "files/FilePrompt.h"
#include "platform/UserMessages.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Tintrow needs a graphical display, and none is available (DISPLAY is not "
                   "set).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintrow"));
    QApplication::setOrganizationName(QStringLiteral("Tintrow"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(TintrowIcon());

    MessageBoxes messages;
    FileDialogs dialogs(nullptr);
    Program program(messages, dialogs);
    program.Form1().show();
    // tintrow FILE opens FILE as Open would.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        program.Form1().OpenFromOutside(arguments.at(1));
    return QApplication::exec();
}
