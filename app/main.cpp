/*
 * Decides from the command line whether to print a text, run a command or open the window.
 * Everything but the GUI returns before a QApplication is made, so those uses need no display. The
 * GUI path checks for a display, creates the application, then the program, and runs the event
 * loop.
 */
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/ProgramIcon.h"
#include "cli/CommandLine.h"
#include "cli/Converter.h"
#include "cli/PlayCommand.h"
#include "files/FileDialogs.h"
#include "platform/UserMessages.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// The command line starts no GUI; Qt's own chatter would mix with its messages.
int RunCommandLine(const CommandLine& line) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Asked of stderr, the stream both commands are given with this flag; stdout may be redirected
    // to a file meanwhile.
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (line.kind == CommandLine::Kind::Play)
        return RunPlay(line.play, stderr, terminal);
    return RunConvert(line.convert, stdout, stderr, terminal);
}

} // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.kind) {
    case CommandLine::Kind::Help:
        std::fputs(HelpText().c_str(), stdout);
        return ExitConverted;
    case CommandLine::Kind::Version:
        std::fputs(VersionText().c_str(), stdout);
        return ExitConverted;
    case CommandLine::Kind::UsageError:
        std::fprintf(stderr, "tintrow: %s\nTry 'tintrow --help' for more.\n", line.error.c_str());
        return ExitUsage;
    case CommandLine::Kind::Convert:
    case CommandLine::Kind::Play:
        return RunCommandLine(line);
    case CommandLine::Kind::Gui:
        break;
    }
    // Qt would abort the process if it found no display to connect to. A platform named in
    // QT_QPA_PLATFORM, such as offscreen, may need none, so it passes.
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
    // Closing the last window does not end exec(); the application has to be told to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(TintrowIcon());

    // Program keeps using these two, so they are declared before it and destroyed after it.
    MessageBoxes messages;
    FileDialogs dialogs(nullptr);
    Program program(messages, dialogs);
    // The window is shown before the file is opened. QApplication has taken its own options out of
    // arguments(), so the entry after the program's name is the file.
    program.Form1().show();
    // tintrow FILE opens FILE as Open would.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        program.Form1().OpenFromOutside(arguments.at(1));
    return QApplication::exec();
}
