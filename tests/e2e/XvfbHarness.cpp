/*
 * Runs a private X server with the program under test on it, and works that program from outside
 * through child processes: xdotool finds windows and sends input, import takes pictures. The
 * constructor settles the display number, and the environment built from it is what ties the
 * program and each tool to the same server. If no server came up, the server pointer stays null
 * and the program is not started. Window ids travel as strings from the search by title to the
 * geometry query. Waiting is done by polling against a deadline.
 */
#include "tests/e2e/XvfbHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Display numbers with neither a lock file nor a socket, from :90 on.
QStringList FreeDisplays() {
    QStringList displays;
    for (int n = 90; n < 200 && displays.size() < 5; ++n) {
        // Either trace rules a number out. With a lock for :90 and only a socket for :91, the list
        // runs from :92 to :96 if those are free.
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            displays << QStringLiteral(":%1").arg(n);
    }
    return displays;
}

} // namespace

QString XvfbHarness::EscapeForXdotool(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        // The search takes a regular expression, so characters with a meaning there get a
        // backslash: "Save (1)" becomes "Save \(1\)".
        if (QStringLiteral(".^$*+?()[]{}|\\").contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

XvfbHarness::XvfbHarness() {
    // A display that looked free may still be held by a server that is going away: then this
    // server gives up at once, and the next number is tried.
    for (const QString& display : FreeDisplays()) {
        display_ = display;
        xvfb_ = std::make_unique<QProcess>();
        // The server's error messages go to the test's own error output, where a failed start can
        // be read.
        xvfb_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb_->start(QStringLiteral("Xvfb"),
                     {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"),
                      // Without it the server resets whenever its last client leaves, and a
                      // client that connects during the reset is refused.
                      QStringLiteral("-noreset")});
        // A started process is not yet a server that takes clients, so xdpyinfo has to connect as
        // well. The running state is checked first: if our server gave up because the number was
        // taken, xdpyinfo could get its answer from the other server.
        const bool answering =
            xvfb_->waitForStarted(5000) && WaitFor(
                                               [&] {
                                                   return xvfb_->state() == QProcess::Running &&
                                                          Answers(QStringLiteral("xdpyinfo"), {});
                                               },
                                               std::chrono::seconds(10));
        if (answering)
            return;
        // The failed server is ended before the next number is tried. After the last failure the
        // pointer is left null, which is how StartProgram knows there is no display.
        xvfb_->kill();
        xvfb_->waitForFinished(5000);
        xvfb_.reset();
    }
}

bool XvfbHarness::Answers(const QString& program, const QStringList& arguments) const {
    QProcess probe;
    probe.setProcessEnvironment(Environment());
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(program, arguments);
    // A probe that cannot be started, hangs for five seconds, crashes or exits with another code
    // than zero counts as no answer.
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

XvfbHarness::~XvfbHarness() {
    // The program goes first, while its display still exists; ending the server first would cut
    // its connection.
    if (program_) {
        program_->kill();
        program_->waitForFinished(5000);
    }
    if (xvfb_) {
        // Asked to end politely, the server can remove its lock file and socket, the two things
        // FreeDisplays looks for. It is killed only if that takes over five seconds.
        xvfb_->terminate();
        if (!xvfb_->waitForFinished(5000))
            xvfb_->kill();
    }
}

QProcessEnvironment XvfbHarness::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Built anew on each call, so it names the display being tried at that moment, also while the
    // constructor is still going through the list.
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Either variable could send the program to another platform plugin or to the desktop's own
    // Wayland session, where xdotool and import would not see it.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Preferences of the run's own, so that each journey is a first start.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), workDir_.filePath(QStringLiteral("config")));
    // Recovery journals too, so that a journey killed with unsaved changes offers them to no other.
    env.insert(QStringLiteral("XDG_STATE_HOME"), StateDir());
    return env;
}

bool XvfbHarness::WaitFor(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of zero. A slow condition can overrun the deadline, because it is never interrupted.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Lets Qt handle what happened to child processes in the meantime, such as an exit that
        // changes a QProcess state.
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return true;
}

bool XvfbHarness::StartProgram(const QString& executable, const QStringList& arguments,
                               const QString& title) {
    if (!xvfb_)
        return false;
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(Environment());
    program_->setWorkingDirectory(workDir_.path());
    program_->setProcessChannelMode(QProcess::ForwardedChannels);
    program_->start(executable, arguments);
    // A started process may still be loading; only the visible window with the given title shows
    // that it can be worked.
    return program_->waitForStarted(5000) && !WaitForWindow(title).isEmpty();
}

void XvfbHarness::KillProgram() {
    if (!program_)
        return;
    ::kill(static_cast<pid_t>(program_->processId()), SIGKILL);
    program_->waitForFinished(5000);
}

bool XvfbHarness::ProgramExited(std::chrono::milliseconds timeout, int* exitCode) {
    // On a timeout the exit code is left untouched. After a crash it is written, but the result is
    // still false.
    if (!program_ || !program_->waitForFinished(static_cast<int>(timeout.count())))
        return false;
    *exitCode = program_->exitCode();
    return program_->exitStatus() == QProcess::NormalExit;
}

bool XvfbHarness::Xdotool(const QStringList& arguments, QString* output) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environment());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // Ten seconds is the limit for one whole command, including the time that typing a long text
    // takes.
    if (!xdotool.waitForFinished(10000))
        return false;
    // The output is handed over even if the command failed, so callers must look at the result
    // first. Trimming takes off the final line break.
    if (output != nullptr)
        *output = QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QString XvfbHarness::WaitForWindow(const QString& title, std::chrono::milliseconds timeout) {
    QString id;
    // Without the anchors a search for "Tintrow" would also match "Tintrow Setup".
    const QString pattern = QLatin1Char('^') + EscapeForXdotool(title) + QLatin1Char('$');
    WaitFor(
        [&] {
            QString found;
            if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), pattern},
                         &found))
                return false;
            // The search prints one id per line, and the first is taken when several windows share
            // the title. An empty id means that the time ran out.
            id = found.section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        },
        timeout);
    return id;
}

QRect XvfbHarness::WindowGeometry(const QString& windowId) {
    QString shell;
    // A failed query gives a rectangle that is not valid, which callers can poll for.
    if (!Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId},
                 &shell))
        return {};
    QRect rect;
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        // Lines have the form "WIDTH=400"; those with other keys are skipped. Moving keeps the
        // size and setting the size keeps the corner, so the order of the lines does not matter.
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QStringLiteral("X=")))
            rect.moveLeft(value);
        else if (line.startsWith(QStringLiteral("Y=")))
            rect.moveTop(value);
        else if (line.startsWith(QStringLiteral("WIDTH=")))
            rect.setWidth(value);
        else if (line.startsWith(QStringLiteral("HEIGHT=")))
            rect.setHeight(value);
    }
    return rect;
}

void XvfbHarness::ClickAt(QPoint screenPoint, int button) {
    // Moving and clicking are one command, so no other call of ours can shift the pointer in
    // between. The result is dropped: a lost click shows only in its missing effect.
    Xdotool({QStringLiteral("mousemove"), QString::number(screenPoint.x()),
             QString::number(screenPoint.y()), QStringLiteral("click"), QString::number(button)});
}

void XvfbHarness::Type(const QString& text) {
    // At 15 ms a key, the ten-second limit of Xdotool is reached after some 660 characters.
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
}

void XvfbHarness::Key(const QString& keys) {
    Xdotool({QStringLiteral("key"), keys});
}

bool XvfbHarness::InputFree() const {
    // A connection of its own, closed on every way out. xcb_connect gives an object even when it
    // fails, hence the error check instead of a null check.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display_.toLocal8Bit().constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0)
        return false;
    xcb_connection_t* const c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The server grants a grab only if no other client holds one, so trying to take the pointer
    // tells whether, say, an open menu has it. The asynchronous modes freeze no events meanwhile.
    const std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    const std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> keyboard(
        xcb_grab_keyboard_reply(c,
                                xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                  XCB_GRAB_MODE_ASYNC),
                                nullptr),
        &std::free);
    // Released whatever the replies were: giving back a grab that was not granted does nothing.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    // Waits for the server to give both back: a click sent right after must not come to us.
    std::free(xcb_request_check(c, xcb_ungrab_keyboard_checked(c, XCB_CURRENT_TIME)));
    // A reply that never came is null, and it counts as not free just like a refusal.
    return pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS && keyboard &&
           keyboard->status == XCB_GRAB_STATUS_SUCCESS;
}

QImage XvfbHarness::Screenshot() {
    QProcess import;
    import.setProcessEnvironment(Environment());
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(15000))
        return {};
    // The picture comes through standard output, without a temporary file. Data that is not a PNG
    // gives a null image, as a timeout does.
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

void XvfbHarness::SaveScreenshot(const QImage& image, const QString& name) {
    const QString dir = QStringLiteral(TINTROW_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    // The format follows from the extension in the name, and an existing picture of that name is
    // replaced. A failed write does not fail the journey.
    image.save(dir + QLatin1Char('/') + name);
}
