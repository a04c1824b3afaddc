#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

// Runs the real program on a private Xvfb display and drives it as a user would: xdotool for
// the mouse and keyboard, ImageMagick's import for screenshots. Every wait has a deadline.
class XvfbHarness {
public:
    XvfbHarness();
    ~XvfbHarness();

    bool Started() const { return xvfb_ != nullptr; }
    QString Display() const { return display_; }
    // The program's working directory, where it keeps its settings file.
    QString WorkDir() const { return workDir_.path(); }

    // Starts the program and waits for its main window; false on timeout.
    bool StartProgram(const QString& executable, const QStringList& arguments = {},
                      const QString& title = QStringLiteral("Tintrow v.1.02"));
    bool ProgramExited(std::chrono::milliseconds timeout, int* exitCode);
    // Ends the program as a crash does, by its process id, with nothing run on the way out.
    void KillProgram();
    // Where the program keeps its recovery journals: under the work directory, for this run.
    QString StateDir() const { return workDir_.filePath(QStringLiteral("state")); }

    // The window whose title is exactly this, or empty when none appears in time.
    QString WaitForWindow(const QString& title,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
    QRect WindowGeometry(const QString& windowId);

    bool Xdotool(const QStringList& arguments, QString* output = nullptr);
    void ClickAt(QPoint screenPoint, int button = 1);
    void Type(const QString& text);
    void Key(const QString& keys);

    // True when no client holds the pointer or the keyboard, so that clicks and keys reach the
    // windows under them. Found by taking both for a moment and giving them back at once.
    bool InputFree() const;

    QImage Screenshot();
    // Keeps a screenshot under the build tree so that CI keeps it as an artefact.
    void SaveScreenshot(const QImage& image, const QString& name);

    // xdotool matches window names as extended regular expressions.
    static QString EscapeForXdotool(const QString& text);
    // Polls until the condition holds or the deadline passes.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    QProcessEnvironment Environment() const;
    // Runs a program on this display; true when it ends successfully.
    bool Answers(const QString& program, const QStringList& arguments) const;

    QTemporaryDir workDir_;
    QString display_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> program_;
};
