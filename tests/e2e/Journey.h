#pragma once

#include "tests/e2e/XvfbHarness.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>

// How many times `part` stands in a file's bytes, overlapping ones included.
inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The real program started on its own display, with points given in its client area.
class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Started()) << "Xvfb did not start";
        ASSERT_TRUE(harness.StartProgram(QStringLiteral(TINTROW_EXECUTABLE)))
            << "the main window did not appear";
        window = harness.WaitForWindow(QStringLiteral("Tintrow v.1.02"));
        frame = harness.WindowGeometry(window);
        // The menu bar sits above the 644 x 397 client area.
        client = QRect(frame.left(), frame.bottom() + 1 - 397, 644, 397);
    }

    QPoint At(int x, int y) const { return client.topLeft() + QPoint(x, y); }
    void Click(int x, int y, int button = 1) { harness.ClickAt(At(x, y), button); }

    // The main window's buttons and picker cells, by their places.
    void Press(const char* caption);
    void PickForeground(int cell) { Click(8 + 33 * cell + 16, 368 + 12, 1); }
    void PickBackground(int cell) { Click(8 + 33 * cell + 16, 368 + 12, 3); }
    void FocusEditor() { Click(300, 100); }
    // Opens the File menu with the mouse and picks its n-th item with the keyboard. The keys wait
    // until the menu's own window shows: on a busy machine they would otherwise reach the editor.
    void FileMenuItem(int n);
    // Opens the File menu the same way and presses the keys, which may walk to other menus.
    void FromFileMenu(const QStringList& keys);

    // Presses the button until the condition holds: right after a dialog closes, the main
    // window may not take the first click yet. Each press waits `patience` for the condition:
    // work that is heavy in a sanitizer build (a Show of megabytes) needs more than a click does.
    bool PressUntil(const char* caption, const std::function<bool()>& condition,
                    std::chrono::milliseconds patience = std::chrono::seconds(4));
    // The same for any point on the screen, such as a button of a window that just appeared.
    bool ClickUntil(QPoint screenPoint, const std::function<bool()>& condition);
    // Presses Open or Save until its file dialog shows, types a full path into it and accepts.
    // A "Save" goes through Save As: the journeys save under the name they give, while the
    // document may already have one.
    bool AnswerFileDialog(const char* command, const QString& path);
    // The same through Ctrl+Shift+S, which asks for a name even when the document has one.
    bool AnswerSaveAs(const QString& path);
    // Waits until no window with exactly this title is on the screen and the program has let go
    // of the mouse and keys: a file dialog's completion list outlives the dialog for a moment,
    // holding both, and would swallow the next click.
    bool WaitUntilGone(const QString& title);

    // Waits until the screenshot's pixel in the client area has this colour.
    bool WaitForPixel(int x, int y, const QColor& color);
    // Waits until the file exists and its bytes no longer change.
    static std::string WaitForFile(const QString& path);

    bool AnswerFileDialog(const QString& title, const QString& path,
                          const std::function<bool(const std::function<bool()>&)>& openUntilShown);

    QString InWorkDir(const QString& name) const { return harness.WorkDir() + '/' + name; }

    XvfbHarness harness;
    QString window;
    QRect frame;
    QRect client;
};
