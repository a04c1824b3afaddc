#include "draw/DrawKeys.h"

#include "model/Utf8.h"

namespace drawkeys {
namespace {

using keys::Key;

// Some keys mean one thing while the text tool types and another for the other tools.
enum class When { Always, Typing, Drawing };

// A binding holds whatever other modifiers are held beside the ones it names: Ctrl+Shift+C
// copies as Ctrl+C does, and Shift on an arrow spans.
struct Binding {
    Key key;
    unsigned modifiers;
    When when;
    Action action;
};

constexpr Action StepBy(int rows, int columns) {
    return {Command::Step, rows, columns, false};
}
constexpr Action Do(Command command) {
    return {command, 0, 0, false};
}

constexpr unsigned Any = 0;

const Binding Bindings[] = {
    {Key::Left, Any, When::Always, StepBy(0, -1)},
    {Key::Right, Any, When::Always, StepBy(0, 1)},
    {Key::Up, Any, When::Always, StepBy(-1, 0)},
    {Key::Down, Any, When::Always, StepBy(1, 0)},
    {Key::C, keys::Control, When::Always, Do(Command::Copy)},
    {Key::X, keys::Control, When::Always, Do(Command::Cut)},
    {Key::V, keys::Control, When::Always, Do(Command::Paste)},
    {Key::Escape, Any, When::Always, Do(Command::Cancel)},
    {Key::Space, keys::Control, When::Drawing, Do(Command::ApplyBackground)},
    {Key::Space, Any, When::Drawing, Do(Command::Apply)},
    {Key::Backspace, Any, When::Typing, Do(Command::DeleteBackward)},
    {Key::Return, Any, When::Typing, Do(Command::NextRow)},
    {Key::Enter, Any, When::Typing, Do(Command::NextRow)},
    // As in an editor: the canvas's first and last cells.
    {Key::Home, keys::Control, When::Always, Do(Command::FirstCell)},
    {Key::End, keys::Control, When::Always, Do(Command::LastCell)},
    {Key::Delete, Any, When::Always, Do(Command::BlankSelection)},
};

bool Applies(const Binding& binding, const keys::KeyPress& press, bool typing) {
    return binding.key == press.key && (press.modifiers & binding.modifiers) == binding.modifiers &&
           (binding.when == When::Always || (binding.when == When::Typing) == typing);
}

// A character typed without Ctrl or Alt.
bool TypesText(const keys::KeyPress& press) {
    return !press.text.empty() && (press.modifiers & (keys::Control | keys::Alt)) == 0 &&
           utf8::IsPrintable(press.text.front());
}

} // namespace

Action ActionFor(const keys::KeyPress& press, bool typing) {
    for (const Binding& binding : Bindings) {
        if (!Applies(binding, press, typing))
            continue;
        Action action = binding.action;
        action.span = action.command == Command::Step && (press.modifiers & keys::Shift) != 0;
        return action;
    }
    if (TypesText(press))
        return Do(Command::Type);
    return {};
}

} // namespace drawkeys
