#include "console/ConsoleInput.h"

#include "console/Console.h"
#include "platform/Cp1252.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

namespace {

// True while any console waits in ReadKey: one read at a time in the whole process.
bool AnyConsoleReading = false;

constexpr int VK_CANCEL = 0x03;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

struct ScrollKey {
    int virtualKey;
    bool ctrlAlone;
    ScrollBarKind bar;
    ScrollCode command;
};

// Searched in order; the first row that matches scrolls.
constexpr ScrollKey ScrollKeys[] = {
    {VK_LEFT, false, sbHorizontal, SB_LINEUP}, {VK_RIGHT, false, sbHorizontal, SB_LINEDOWN},
    {VK_LEFT, true, sbHorizontal, SB_PAGEUP},  {VK_RIGHT, true, sbHorizontal, SB_PAGEDOWN},
    {VK_HOME, false, sbHorizontal, SB_TOP},    {VK_END, false, sbHorizontal, SB_BOTTOM},
    {VK_UP, false, sbVertical, SB_LINEUP},     {VK_DOWN, false, sbVertical, SB_LINEDOWN},
    {VK_PRIOR, false, sbVertical, SB_PAGEUP},  {VK_NEXT, false, sbVertical, SB_PAGEDOWN},
    {VK_HOME, true, sbVertical, SB_TOP},       {VK_END, true, sbVertical, SB_BOTTOM},
};

// The virtual key of the scroll keys and the break key. Every other key has none: Qt's key codes
// of punctuation and of Backspace, Alt or Caps Lock share their low bits with the scroll keys and
// the break key, so a key that is not named here only types its character, if it has one.
int VirtualKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Cancel:
        return VK_CANCEL;
    case Qt::Key_Pause:
        return event.modifiers() & Qt::ControlModifier ? VK_CANCEL : 0;
    default:
        return 0;
    }
}

// The character a key press types, as the console queues it; Ctrl with a letter gives the
// control byte of that letter, whatever text the platform attached.
char CharacterOf(const QKeyEvent& event) {
    const int key = event.key();
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>(key - Qt::Key_A + 1);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return '\r';
    if (key == Qt::Key_Backspace)
        return '\b';
    const QString text = event.text();
    return text.isEmpty() ? '\0' : cp1252::FromChar(text.front());
}

} // namespace

void ConsoleInput::KeyPressed(QKeyEvent& event) {
    int virtualKey = VirtualKeyOf(event);
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (console_.OnKeyDown)
        console_.OnKeyDown(virtualKey, modifiers);
    if (virtualKey != 0) {
        if (console_.Options().Has(coCheckBreak) && virtualKey == VK_CANCEL)
            console_.BreakPressed();
        const bool ctrlAlone = modifiers == Qt::ControlModifier;
        for (const ScrollKey& row : ScrollKeys) {
            if (row.virtualKey == virtualKey && row.ctrlAlone == ctrlAlone) {
                console_.ScrollCommand(row.bar, row.command, 0);
                event.ignore();
                return;
            }
        }
    }

    char c = CharacterOf(event);
    if (c == '\0') {
        event.ignore();
        return;
    }
    if (console_.OnKeyPress)
        console_.OnKeyPress(c);
    if (c == '\0')
        return;
    if (console_.Options().Has(coCheckBreak) && c == 3)
        console_.BreakPressed();
    Queue(c);
}

void ConsoleInput::Queue(char c) {
    if (keys_.Push(c) && waitLoop_ != nullptr)
        waitLoop_->quit();
}

bool ConsoleInput::KeyAvailable() {
    if (keys_.Count() > 0)
        return true;
    QCoreApplication::processEvents();
    return keys_.Count() > 0;
}

char ConsoleInput::ReadKey() {
    console_.TrackCursor();
    if (!KeyAvailable()) {
        console_.setFocus(Qt::OtherFocusReason);
        if (reading_ || AnyConsoleReading)
            throw EInvalidOperation(consolemsg::ReadActive);
        reading_ = AnyConsoleReading = true;
        const auto endWait = [this] {
            if (console_.HasFocus() && !console_.Options().Has(coFulltimeCursor))
                console_.DropCaret();
            reading_ = AnyConsoleReading = false;
            waitLoop_ = nullptr;
        };
        if (console_.HasFocus())
            console_.PlaceCaret();
        // The nested loop ends when a key arrives, or when the application quits, which ends
        // every running event loop.
        QEventLoop loop;
        waitLoop_ = &loop;
        QPointer<TConsole> alive(&console_);
        if (keys_.Count() == 0)
            loop.exec();
        if (alive.isNull()) {
            AnyConsoleReading = false;
            throw std::runtime_error(consolemsg::QuitDuringRead);
        }
        endWait();
        if (keys_.Count() == 0)
            throw std::runtime_error(consolemsg::QuitDuringRead);
    }
    return keys_.Take();
}

int ConsoleInput::ReadLine(char* buffer, int size) {
    int i = 0;
    char c = 0;
    for (;;) {
        c = ReadKey();
        const auto byte = static_cast<unsigned char>(c);
        if (c == 8) {
            if (i > 0) {
                --i;
                console_.WriteChar(8);
            }
        } else if (byte >= 32) {
            if (i < size - 2) {
                buffer[i++] = c;
                console_.WriteChar(c);
            }
        }
        if (c == 0 || c == 13 || (console_.Options().Has(coCheckEOF) && c == 26))
            break;
    }
    buffer[i++] = c;
    if (c == 13) {
        buffer[i++] = 10;
        console_.WriteText("\r\n", 2);
    }
    console_.TrackCursor();
    if (console_.HasFocus() && console_.Options().Has(coFulltimeCursor))
        console_.PlaceCaret();
    return i;
}
