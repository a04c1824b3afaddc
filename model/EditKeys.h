#pragma once

#include "model/KeyPress.h"

// The editor's keys as plain data: what the editor does with a key press. The bindings are those of
// desktop text fields on Linux; Tab is not among them, so that it moves the focus on and keyboard
// users can leave the editor.
namespace editkeys {

enum class Motion {
    Left,
    Right,
    WordLeft,
    WordRight,
    LineStart,
    LineEnd,
    Up,
    Down,
    PageUp,
    PageDown,
    DocumentStart,
    DocumentEnd
};

enum class Command {
    None,
    Move,
    Type,
    BreakLine,
    DeleteBackward,
    DeleteForward,
    DeleteWordBackward,
    DeleteWordForward,
    Undo,
    Redo,
    SelectAll,
    Copy,
    Cut,
    Paste
};

struct Action {
    Command command = Command::None;
    // For Move: where to, and whether the selection grows with it.
    Motion motion = Motion::Left;
    bool select = false;
};

// What the key press does in the editor; Command::None leaves it to the window.
Action ActionFor(const keys::KeyPress& press);

} // namespace editkeys
