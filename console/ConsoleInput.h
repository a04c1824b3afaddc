#pragma once

#include "console/KeyQueue.h"

class QEventLoop;
class QKeyEvent;
class TConsole;

// The keys of a console: the scroll keys scroll its view, typed characters wait in its queue,
// and a read waits for them in a nested event loop.
class ConsoleInput {
public:
    explicit ConsoleInput(TConsole& console)
        : console_(console) {}

    int KeyCount() const { return keys_.Count(); }
    bool Reading() const { return reading_; }
    void KeyPressed(QKeyEvent& event);
    bool KeyAvailable();
    char ReadKey();
    int ReadLine(char* buffer, int size);

private:
    void Queue(char c);

    TConsole& console_;
    KeyQueue keys_;
    bool reading_ = false;
    QEventLoop* waitLoop_ = nullptr;
};
