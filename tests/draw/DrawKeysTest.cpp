// The Draw view's key table: what each key does while drawing and while the text tool types.
#include "draw/DrawKeys.h"

#include <gtest/gtest.h>

namespace {

using drawkeys::Command;
using keys::Key;

// It is typed as unsigned so that it can stand in one braced list with the modifier masks further
// down.
constexpr unsigned Plain = 0;

} // namespace

// The typing flag changes the meaning of some keys only: Space applies the tool while drawing and
// is a character while typing, and Backspace and Return act only while typing. Copy, cut, paste
// and cancel are tested in one of the two states each.
TEST(DrawKeys, EachKeyRunsItsCommand) {
    const struct {
        const char* name;
        // A press is the key, its modifiers and the text it brings. The text alone cannot decide:
        // Ctrl+Z brings \x1a and Tab brings \t, and neither is typed, while a press of Key::Other
        // with a printable character is.
        keys::KeyPress press;
        bool typing;
        Command command;
    } rows[] = {
        {"Ctrl+C copies", {Key::C, keys::Control, U"\x03"}, false, Command::Copy},
        {"Ctrl+Shift+C copies too",
         {Key::C, keys::Control | keys::Shift, U""},
         false,
         Command::Copy},
        {"Ctrl+X cuts while typing", {Key::X, keys::Control, U"\x18"}, true, Command::Cut},
        {"Ctrl+V pastes", {Key::V, keys::Control, U"\x16"}, false, Command::Paste},
        {"Esc cancels", {Key::Escape, Plain, U"\x1b"}, true, Command::Cancel},
        {"Space applies the tool", {Key::Space, Plain, U" "}, false, Command::Apply},
        {"Shift+Space applies the tool", {Key::Space, keys::Shift, U" "}, false, Command::Apply},
        {"Ctrl+Space applies the background",
         {Key::Space, keys::Control, U" "},
         false,
         Command::ApplyBackground},
        {"Space is typed by the text tool", {Key::Space, Plain, U" "}, true, Command::Type},
        {"Ctrl+Space does nothing while typing",
         {Key::Space, keys::Control, U" "},
         true,
         Command::None},
        {"Backspace deletes while typing",
         {Key::Backspace, Plain, U"\b"},
         true,
         Command::DeleteBackward},
        {"Backspace does nothing while drawing",
         {Key::Backspace, Plain, U"\b"},
         false,
         Command::None},
        {"Return goes to the next row while typing",
         {Key::Return, Plain, U"\r"},
         true,
         Command::NextRow},
        {"Enter goes to the next row while typing",
         {Key::Enter, Plain, U"\r"},
         true,
         Command::NextRow},
        {"Return does nothing while drawing", {Key::Return, Plain, U"\r"}, false, Command::None},
        {"Ctrl+Home goes to the first cell",
         {Key::Home, keys::Control, U""},
         true,
         Command::FirstCell},
        {"Ctrl+End goes to the last cell",
         {Key::End, keys::Control, U""},
         false,
         Command::LastCell},
        {"Home alone is the view's", {Key::Home, Plain, U""}, false, Command::None},
        {"Delete blanks the selection",
         {Key::Delete, Plain, U"\x7f"},
         true,
         Command::BlankSelection},
        {"a letter is a character", {Key::A, keys::Shift, U"A"}, false, Command::Type},
        {"a letter is typed", {Key::Z, Plain, U"z"}, true, Command::Type},
        {"a character beyond the first plane",
         {Key::Other, Plain, U"\U0001F600"},
         false,
         Command::Type},
        {"Ctrl+letter is no character", {Key::Z, keys::Control, U"\x1a"}, false, Command::None},
        {"Alt+letter is no character", {Key::Z, keys::Alt, U"z"}, true, Command::None},
        {"a key without text", {Key::PageDown, Plain, U""}, false, Command::None},
        {"a control character", {Key::Tab, Plain, U"\t"}, false, Command::None},
    };
    // Only the command is compared here; the step and span of an action belong to the arrow test
    // below.
    for (const auto& row : rows)
        EXPECT_EQ(drawkeys::ActionFor(row.press, row.typing).command, row.command) << row.name;
}

TEST(DrawKeys, ArrowsStepAndShiftSpans) {
    const struct {
        Key key;
        // Rows grow downwards and columns to the right, so Up is -1 in rows and Left is -1 in
        // columns.
        int rows, columns;
    } arrows[] = {{Key::Left, 0, -1}, {Key::Right, 0, 1}, {Key::Up, -1, 0}, {Key::Down, 1, 0}};
    for (const auto& arrow : arrows) {
        // A loop over a braced list needs one element type, hence the conversions of the masks to
        // unsigned.
        for (const unsigned modifiers : {Plain, unsigned{keys::Shift}, unsigned{keys::Control},
                                         unsigned{keys::Control | keys::Shift}}) {
            for (const bool typing : {false, true}) {
                // Four arrows, four modifier sets and two typing states make 32 presses, and each
                // must step by exactly one cell.
                const drawkeys::Action action =
                    drawkeys::ActionFor({arrow.key, modifiers, U""}, typing);
                EXPECT_EQ(action.command, Command::Step);
                EXPECT_EQ(action.rows, arrow.rows);
                EXPECT_EQ(action.columns, arrow.columns);
                // Shift alone decides the span: Ctrl+Left steps like Left, and Ctrl+Shift+Left
                // spans like Shift+Left.
                EXPECT_EQ(action.span, (modifiers & keys::Shift) != 0);
            }
        }
    }
}
