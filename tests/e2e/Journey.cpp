/*
 * Drives the program's window with clicks and keys sent through the harness, and waits for what
 * they bring about. Points in the client area become screen points through the fixture's client
 * rectangle, so that must be set before a click or a pixel check. The steps that open something
 * try up to three times and go on only once a condition holds. The file dialog answers share one
 * routine, which is handed the way to open the dialog.
 */
#include "tests/e2e/Journey.h"

#include <QMap>

void Journey::Press(const char* caption) {
    static const QMap<QString, QPoint> centres = {
        {"Open", {588, 12}},       {"Save", {588, 44}},     {"Show", {588, 76}},
        {"Drag show", {589, 108}}, {"About", {589, 156}},   {"Exit", {588, 204}},
        {"Chr", {584, 248}},       {"Underln", {584, 272}}, {"Bold", {584, 296}},
        {"Fpaint", {584, 320}},    {"Paint", {584, 344}},
    };
    // The caption must match a key exactly: for one that is not in the map value() gives QPoint(0,
    // 0), and the click lands in the client area's corner.
    const QPoint centre = centres.value(QString::fromLatin1(caption));
    Click(centre.x(), centre.y());
}

void Journey::FromFileMenu(const QStringList& keys) {
    const auto shownWindows = [&] {
        QString found;
        harness.Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--classname"), QStringLiteral("tintrow")},
                        &found);
        return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    };
    // Counted before the click, so that the menu is known by the count going up, as from 1 to 2.
    const auto before = shownWindows();
    // A failed assertion leaves only this function: no key is sent, but the calling test runs on.
    ASSERT_TRUE(ClickUntil(QPoint(frame.left() + 20, frame.top() + 8),
                           [&] { return shownWindows() > before; }));
    for (const QString& key : keys)
        harness.Key(key);
}

void Journey::FileMenuItem(int n) {
    QStringList keys;
    for (int i = 0; i < n; ++i)
        keys << QStringLiteral("Down");
    FromFileMenu(keys << QStringLiteral("Return"));
}

bool Journey::ClickUntil(QPoint screenPoint, const std::function<bool()>& condition) {
    // The condition is tested only after a click, so there is at least one; false comes after
    // three waits of four seconds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        harness.ClickAt(screenPoint);
        if (XvfbHarness::WaitFor(condition, std::chrono::seconds(4)))
            return true;
    }
    return false;
}

bool Journey::PressUntil(const char* caption, const std::function<bool()>& condition,
                         std::chrono::milliseconds patience) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        Press(caption);
        if (XvfbHarness::WaitFor(condition, patience))
            return true;
    }
    return false;
}

bool Journey::AnswerFileDialog(const char* command, const QString& path) {
    if (QLatin1String(command) == QLatin1String("Save"))
        return AnswerSaveAs(path);
    return AnswerFileDialog(
        QString::fromLatin1(command), path,
        [&](const std::function<bool()>& shown) { return PressUntil(command, shown); });
}

bool Journey::AnswerSaveAs(const QString& path) {
    return AnswerFileDialog(QStringLiteral("Save"), path, [&](const std::function<bool()>& shown) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A click on the window's empty space between About and Drag show gives it the keys.
            Click(600, 132);
            harness.Key(QStringLiteral("ctrl+shift+s"));
            if (XvfbHarness::WaitFor(shown, std::chrono::seconds(4)))
                return true;
        }
        return false;
    });
}

bool Journey::AnswerFileDialog(
    const QString& title, const QString& path,
    const std::function<bool(const std::function<bool()>&)>& openUntilShown) {
    QString dialog;
    // The condition handed over fills in the dialog's window id, so the opener must call it and
    // return true only after it held.
    if (!openUntilShown([&] {
            dialog = harness.WaitForWindow(title, std::chrono::milliseconds(500));
            return !dialog.isEmpty();
        }))
        return false;
    // Without the focus, the keys below could reach the main window.
    harness.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    // Selects the name already in the field, so that the path replaces it.
    harness.Key(QStringLiteral("ctrl+a"));
    harness.Type(path);
    harness.Key(QStringLiteral("Return"));
    return WaitUntilGone(title);
}

bool Journey::WaitUntilGone(const QString& title) {
    return XvfbHarness::WaitFor(
        [&] {
            QString found;
            // xdotool takes the name as a regular expression: unanchored, "Tintrow" would also
            // match the main window's title.
            harness.Xdotool(
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"),
                 QLatin1Char('^') + XvfbHarness::EscapeForXdotool(title) + QLatin1Char('$')},
                &found);
            return found.isEmpty() && harness.InputFree();
        },
        std::chrono::seconds(10));
}

bool Journey::WaitForPixel(int x, int y, const QColor& color) {
    return XvfbHarness::WaitFor([&] { return harness.Screenshot().pixelColor(At(x, y)) == color; },
                                std::chrono::seconds(20));
}

std::string Journey::WaitForFile(const QString& path) {
    QByteArray last;
    int stable = 0;
    XvfbHarness::WaitFor(
        [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray now = file.readAll();
            // Reads of A, A, A count 0, 1, 2 and end the wait; a change starts again at 0.
            stable = now == last ? stable + 1 : 0;
            last = now;
            return stable >= 2;
        },
        std::chrono::seconds(10));
    // After a timeout these are the bytes last read, or none if the file never opened.
    return last.toStdString();
}
