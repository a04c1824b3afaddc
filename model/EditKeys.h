#pragma once

#include <string>

// The editor's keys as plain data: a key press described by its key, modifiers and text, and what
// the editor does with it. The bindings are those of desktop text fields on Linux; Tab is not
// among them, so that it moves the focus on and keyboard users can leave the editor.
namespace editkeys {

// A key as the keyboard names it; a letter key by its capital letter.
enum class Key {
    Other,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    Insert,
    Return,
    Enter,
    Tab,
    // The Undo, Copy, Paste and Cut keys of Sun keyboards, which X11 reports as function keys.
    F14,
    F16,
    F18,
    F20,
    A = 'A',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z
};

enum Modifier : unsigned { Shift = 1, Control = 2, Alt = 4, Meta = 8 };

struct KeyPress {
    Key key = Key::Other;
    unsigned modifiers = 0;
    // What the key types, if anything.
    std::u32string text;
};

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
Action ActionFor(const KeyPress& press);

} // namespace editkeys
