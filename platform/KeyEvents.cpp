/*
 * Turns a Qt key event into the program's own key press: a key, a set of modifier bits and the
 * typed text. KeyOf translates the key, letters by arithmetic and the others through a table.
 */
#include "platform/KeyEvents.h"

#include <QKeyEvent>

#include <utility>

namespace {

keys::Key KeyOf(int key) {
    using keys::Key;
    // Needs the letters of keys::Key to be consecutive, as Qt's are: Qt::Key_C lies 2 past
    // Qt::Key_A and so gives the value 2 past Key::A.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - Qt::Key_A));
    static const std::pair<int, Key> named[] = {
        {Qt::Key_Left, Key::Left},
        {Qt::Key_Right, Key::Right},
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_Home, Key::Home},
        {Qt::Key_End, Key::End},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_Backspace, Key::Backspace},
        {Qt::Key_Delete, Key::Delete},
        {Qt::Key_Insert, Key::Insert},
        {Qt::Key_Return, Key::Return},
        {Qt::Key_Enter, Key::Enter},
        {Qt::Key_Tab, Key::Tab},
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_Space, Key::Space},
        {Qt::Key_F14, Key::F14},
        {Qt::Key_F16, Key::F16},
        {Qt::Key_F18, Key::F18},
        {Qt::Key_F20, Key::F20},
    };
    for (const auto& [qt, ours] : named) {
        if (qt == key)
            return ours;
    }
    // A key without an entry still reaches the caller with its modifiers and text.
    return Key::Other;
}

} // namespace

keys::KeyPress KeyPressOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    unsigned modifiers = 0;
    for (const auto& [qt, ours] :
         {std::pair{Qt::ShiftModifier, keys::Shift}, std::pair{Qt::ControlModifier, keys::Control},
          std::pair{Qt::AltModifier, keys::Alt}, std::pair{Qt::MetaModifier, keys::Meta}}) {
        if (held & qt)
            modifiers |= ours;
    }
    // UTF-32 keeps a character outside the basic plane as one element instead of two surrogates.
    return {KeyOf(event.key()), modifiers, event.text().toStdU32String()};
}
