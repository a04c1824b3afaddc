#pragma once

#include "model/KeyPress.h"

// The Draw view's keys as plain data: what a key press does on the canvas. The tools' letters,
// the switches and the zoom are the toolbar's shortcuts and are not read here.
namespace drawkeys {

enum class Command {
    None,
    // The arrows: the text cursor, the selection or the cell cursor by rows and columns.
    Step,
    Copy,
    Cut,
    Paste,
    // Drops the selection and the span, and ends typing.
    Cancel,
    // The tool at the cell cursor or across the span, in the text or the background colour.
    Apply,
    ApplyBackground,
    // The text tool's Backspace and Enter.
    DeleteBackward,
    NextRow,
    FirstCell,
    LastCell,
    BlankSelection,
    // A character: typed by the text tool, else the pencil's character.
    Type,
};

struct Action {
    Command command = Command::None;
    // For Step: how far, and whether it spans a line, rectangle or selection from where it starts.
    int rows = 0;
    int columns = 0;
    bool span = false;
};

// What the key press does; `typing` says the text tool is in use. Command::None leaves the key
// to the view, which scrolls with it.
Action ActionFor(const keys::KeyPress& press, bool typing);

} // namespace drawkeys
