#pragma once

#include "model/EditKeys.h"
#include "model/EditorText.h"
#include "model/LineCells.h"
#include "model/TextEncoding.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// What the editor does, without a window: the text with its undo history, the caret and the
// selection, motions by character, word, line, page and document, deletion and the editor's keys.
// The view draws it, turns the mouse, input methods and the clipboard into calls here, and
// follows what it is told of through TextChanged and CaretMoved.
//
// Positions are in bytes. In a Windows-1252 document every byte is a character of one cell; in a
// UTF-8 document a character of several bytes takes one cell (two when it is wide), and the caret
// steps over it, with the marks that join it, as one.
class EditControl {
public:
    EditControl() = default;
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    const EditorText& Text() const { return text_; }
    // For the saved state and the hook that hears of each edit; edits go through the control.
    EditorText& Text() { return text_; }
    TextEncoding Encoding() const { return encoding_; }
    // Reads the same bytes the other way; the caret and selection stay on character boundaries.
    void SetEncoding(TextEncoding encoding);

    TextPosition Caret() const { return caret_; }
    TextPosition Anchor() const { return anchor_; }
    TextPosition SelectionStart() const { return std::min(anchor_, caret_); }
    TextPosition SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    bool HasText() const { return text_.End() != TextPosition{}; }

    // Told after each edit, before CaretMoved.
    std::function<void()> TextChanged;
    // Told after the caret or the selection moved, edits included.
    std::function<void()> CaretMoved;

    // The caret at one end of a selection from the anchor; Up and Down keep the caret's cell.
    void Select(TextPosition anchor, TextPosition caret);
    // Moves the caret, taking the selection along when the anchor is kept; Up and Down keep the
    // cell they kept before.
    void MoveCaret(TextPosition to, bool keepAnchor);
    // Where a motion takes the caret; a page is this many lines.
    TextPosition Moved(editkeys::Motion motion, int pageLines) const;
    // A selection collapses to its edge in the direction of an arrow.
    void MoveBy(editkeys::Motion motion, bool select, int pageLines);

    // What a double-click on the character at the position selects.
    std::pair<TextPosition, TextPosition> WordAt(TextPosition at) const;
    void SelectWord(TextPosition at);
    // The line with its break, as a triple-click selects it.
    void SelectLine(int line);
    // Grows a selection made by whole words to the word at the position, keeping the word first
    // selected.
    void SelectWordsTo(TextPosition at, std::pair<TextPosition, TextPosition> firstWord);

    // One undo step; the caret goes after the new text.
    void Replace(TextPosition from, TextPosition to, std::string_view bytes);
    // Several edits made as one undo step, each on the text the ones before it left, as a view
    // of cells writes back the lines it changed. `joinPrevious` undoes them with the step before,
    // which a stroke of many edits needs. The views hear of them once; the caret keeps its place
    // where it still can.
    struct TextEdit {
        TextPosition from;
        TextPosition to;
        std::string bytes;
    };
    void Apply(std::span<const TextEdit> edits, bool joinPrevious);
    // Puts bytes in place of the selection; the caret goes after them.
    void Insert(std::string_view bytes, EditorText::Edit kind = EditorText::Edit::Single);
    void Type(std::string_view bytes) { Insert(bytes, EditorText::Edit::Typing); }
    void RemoveSelection();
    // A new text with no undo history and the caret at its start.
    void SetAllText(std::string_view bytes);
    void DeleteBackward();
    void DeleteForward();
    void DeleteWordBackward();
    void DeleteWordForward();
    void BreakLine() { Insert("\r\n"); }
    void Undo();
    void Redo();
    void SelectAll() { Select({}, text_.End()); }

    // Does what a key's action asks that needs no view: motions, deletion, line breaks, undo and
    // Select All. False for the others (typing and the clipboard), which the view does.
    bool Perform(const editkeys::Action& action, int pageLines);

    // Cells of a line before a position, and the position nearest a cell, marks that join a
    // character staying with it.
    int CellColumn(TextPosition at) const;
    TextPosition AtCell(int line, int cell) const;
    // The position itself, or the start of the character it falls in.
    TextPosition Snapped(TextPosition at) const;
    // The counted cells of a long UTF-8 line, or none for a short one, which is quicker to walk.
    LineCells* CountedCells(int line) const;

private:
    // Deletes the selection, or else from the caret to `to`.
    void DeleteTowards(TextPosition to, EditorText::Edit kind);
    TextPosition WordEdge(TextPosition at, int direction) const;
    void Edited(TextPosition caret);
    void NotifyMoved();

    EditorText text_;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    mutable std::map<int, LineCells> cells_;
    TextPosition caret_;
    TextPosition anchor_;
    // The cell that Up and Down aim for.
    int wantedColumn_ = 0;
};
