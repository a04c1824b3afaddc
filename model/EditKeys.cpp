/*
 * Turns a key press into an Action, which names what to do but carries none of the typed text.
 * ActionFor looks in a constant table of bindings first, then tries Backspace, line breaks and
 * typed text in that order, so a bound shortcut is never taken for typing. It keeps no state
 * between presses, and a press that nothing claims gives Command::None.
 */
#include "model/EditKeys.h"

#include "model/Utf8.h"

namespace editkeys {
namespace {

using keys::Alt;
using keys::Control;
using keys::Key;
using keys::KeyPress;
using keys::Shift;

struct Binding {
    Key key;
    // The whole set of modifiers, not a minimum: Ctrl+Shift+Z does not match the entry for Ctrl+Z.
    unsigned modifiers;
    Action action;
};

constexpr Action MoveTo(Motion motion) {
    return {Command::Move, motion, false};
}
constexpr Action SelectTo(Motion motion) {
    return {Command::Move, motion, true};
}
// Motion and select are only fillers here, as they count for Move alone.
constexpr Action Do(Command command) {
    return {command, Motion::Left, false};
}

constexpr unsigned Plain = 0;

// Letters are bound only with Ctrl, so a plain or shifted letter falls through to typing. The
// search stops at the first match, so a second entry for the same key and modifiers would have no
// effect.
const Binding Bindings[] = {
    {Key::Right, Plain, MoveTo(Motion::Right)},
    {Key::Left, Plain, MoveTo(Motion::Left)},
    {Key::Right, Control, MoveTo(Motion::WordRight)},
    {Key::Left, Control, MoveTo(Motion::WordLeft)},
    {Key::Down, Plain, MoveTo(Motion::Down)},
    {Key::Up, Plain, MoveTo(Motion::Up)},
    {Key::PageDown, Plain, MoveTo(Motion::PageDown)},
    {Key::PageUp, Plain, MoveTo(Motion::PageUp)},
    {Key::Home, Plain, MoveTo(Motion::LineStart)},
    {Key::End, Plain, MoveTo(Motion::LineEnd)},
    {Key::E, Control, MoveTo(Motion::LineEnd)},
    {Key::Home, Control, MoveTo(Motion::DocumentStart)},
    {Key::End, Control, MoveTo(Motion::DocumentEnd)},
    {Key::Right, Shift, SelectTo(Motion::Right)},
    {Key::Left, Shift, SelectTo(Motion::Left)},
    {Key::Right, Control | Shift, SelectTo(Motion::WordRight)},
    {Key::Left, Control | Shift, SelectTo(Motion::WordLeft)},
    {Key::Down, Shift, SelectTo(Motion::Down)},
    {Key::Up, Shift, SelectTo(Motion::Up)},
    {Key::PageDown, Shift, SelectTo(Motion::PageDown)},
    {Key::PageUp, Shift, SelectTo(Motion::PageUp)},
    {Key::Home, Shift, SelectTo(Motion::LineStart)},
    {Key::End, Shift, SelectTo(Motion::LineEnd)},
    {Key::Home, Control | Shift, SelectTo(Motion::DocumentStart)},
    {Key::End, Control | Shift, SelectTo(Motion::DocumentEnd)},
    {Key::A, Control, Do(Command::SelectAll)},
    {Key::Z, Control, Do(Command::Undo)},
    {Key::F14, Plain, Do(Command::Undo)},
    {Key::Z, Control | Shift, Do(Command::Redo)},
    {Key::C, Control, Do(Command::Copy)},
    {Key::Insert, Control, Do(Command::Copy)},
    {Key::F16, Plain, Do(Command::Copy)},
    {Key::X, Control, Do(Command::Cut)},
    {Key::Delete, Shift, Do(Command::Cut)},
    {Key::F20, Plain, Do(Command::Cut)},
    {Key::V, Control, Do(Command::Paste)},
    {Key::Insert, Shift, Do(Command::Paste)},
    {Key::Insert, Control | Shift, Do(Command::Paste)},
    {Key::F18, Plain, Do(Command::Paste)},
    {Key::Delete, Plain, Do(Command::DeleteForward)},
    {Key::D, Control, Do(Command::DeleteForward)},
    {Key::Backspace, Control, Do(Command::DeleteWordBackward)},
    {Key::Delete, Control, Do(Command::DeleteWordForward)},
};

// Shift+Enter would put a line separator inside the line, which no popup can hold: every key
// that breaks a line inserts CR LF.
bool BreaksTheLine(const KeyPress& press) {
    // Modifiers are not looked at, so Ctrl+Enter breaks the line too. The text is searched in
    // full, as a separator may follow other characters.
    return press.key == Key::Return || press.key == Key::Enter ||
           press.text.find_first_of(U"\u2028\u2029") != std::u32string::npos;
}

// Text that a key types: what it gives without Ctrl or Alt. A tab is not text here.
bool TypesText(const KeyPress& press) {
    // The empty check must come first, since front() needs a character. Shift is left out of the
    // mask so that capitals pass; only the first character is tested.
    return !press.text.empty() && (press.modifiers & (Control | Alt)) == 0 &&
           utf8::IsPrintable(press.text.front());
}

} // namespace

Action ActionFor(const KeyPress& press) {
    for (const Binding& binding : Bindings) {
        if (binding.key == press.key && binding.modifiers == press.modifiers)
            return binding.action;
    }
    // Shift+Backspace deletes as Backspace does.
    if (press.key == Key::Backspace && (press.modifiers & ~unsigned{Shift}) == 0)
        return Do(Command::DeleteBackward);
    // Must come before TypesText, which would take "a" followed by U+2028 as plain text because it
    // looks no further than the "a".
    if (BreaksTheLine(press))
        return Do(Command::BreakLine);
    if (TypesText(press))
        return Do(Command::Type);
    // Alt+Backspace ends here, for example: the table lacks it, the Backspace test allows no
    // modifier but Shift, and Alt rules out typing.
    return {};
}

} // namespace editkeys
