#pragma once

#include <string>

// A key press as plain data, so that the views' key tables are read and tested without a
// window: the key, the modifiers held and the text it types.
namespace keys {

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
    Escape,
    Space,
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

} // namespace keys
