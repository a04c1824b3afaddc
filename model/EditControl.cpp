/*
 * Keeps the caret and selection over the text and carries out edits, motions and key commands.
 * Edits change text_ and finish in Edited, which drops outdated cell counts, collapses the
 * selection and notifies; motions compute a target, snap it to a character boundary and report the
 * caret. Columns are byte offsets, while wantedColumn_ is in screen cells, which differ from bytes
 * in UTF-8. cells_ caches cell counts for long UTF-8 lines and has to be trimmed whenever their
 * text changes.
 */
#include "model/EditControl.h"

#include "model/Utf8.h"
#include "model/Words.h"

#include <algorithm>

using editkeys::Command;
using editkeys::Motion;

void EditControl::SetEncoding(TextEncoding encoding) {
    if (encoding == encoding_)
        return;
    // The new encoding must be in place before Select, which snaps by it: in the bytes C2 A0,
    // column 1 is a valid place in Windows-1252 but moves back to 0 in UTF-8. Selecting again also
    // recomputes the wanted column.
    encoding_ = encoding;
    cells_.clear();
    Select(anchor_, caret_);
}

// Null tells the caller to walk the line itself, or that bytes and cells are the same. Otherwise
// the entry is created on first use and kept until an edit or an encoding change drops it.
LineCells* EditControl::CountedCells(int line) const {
    // A line this short is walked in a few microseconds.
    constexpr std::size_t Long = 4096;
    if (encoding_ == TextEncoding::Windows1252 || text_.Line(line).size() < Long)
        return nullptr;
    return &cells_[line];
}

int EditControl::CellColumn(TextPosition at) const {
    if (encoding_ == TextEncoding::Windows1252)
        return at.column;
    const std::string_view line = text_.Line(at.line);
    if (LineCells* counted = CountedCells(at.line))
        return counted->CellOf(line, static_cast<std::size_t>(at.column));
    int cells = 0;
    // A column inside a character counts that whole character. For the bytes C3 A9 61, column 3 is
    // cell 2.
    for (std::size_t b = 0; b < static_cast<std::size_t>(at.column) && b < line.size();) {
        const utf8::Place place = utf8::PlaceAt(line, b);
        cells += place.cells;
        b = place.end;
    }
    return cells;
}

TextPosition EditControl::AtCell(int line, int cell) const {
    // The cell serves as a column here, which is the answer in Windows-1252. In UTF-8 the result
    // is used just to find out whether the line exists; a line outside the text gets the clamped
    // place.
    const TextPosition clamped = text_.Clamp({line, cell});
    if (encoding_ == TextEncoding::Windows1252 || clamped.line != line)
        return clamped;
    const std::string_view bytes = text_.Line(line);
    int cells = 0;
    std::size_t b = 0;
    if (LineCells* counted = CountedCells(line)) {
        // The walk resumes from a counted point instead of the start of the line.
        const LineCells::Point from = counted->Before(bytes, cell);
        b = from.column;
        cells = from.cell;
    }
    // A character is taken whole once the walk enters it, so asking for cell 1 where a two-cell
    // character begins lands after it, at cell 2.
    while (b < bytes.size() && cells < cell) {
        const utf8::Place place = utf8::PlaceAt(bytes, b);
        cells += place.cells;
        b = place.end;
    }
    // Marks that join a character stay with it.
    while (b < bytes.size() && utf8::CellWidth(utf8::DecodeAt(bytes, b).character) == 0)
        b += static_cast<std::size_t>(utf8::DecodeAt(bytes, b).length);
    return {line, static_cast<int>(b)};
}

// Moves a place inside a UTF-8 character back to its start. Callers pass a place that is already
// within the text.
TextPosition EditControl::Snapped(TextPosition at) const {
    if (encoding_ == TextEncoding::Windows1252)
        return at;
    return {at.line, static_cast<int>(utf8::BoundaryAtOrBefore(
                         text_.Line(at.line), static_cast<std::size_t>(at.column)))};
}

void EditControl::NotifyMoved() {
    if (CaretMoved)
        CaretMoved();
}

// What an edit leaves: counts of cells kept only where the text did not change, and the caret
// after it with nothing selected.
void EditControl::Edited(TextPosition caret) {
    if (const std::optional<EditorText::Change> change = text_.TakeChange()) {
        // When lines were added or removed, the numbers of those below shift, so every entry from
        // the changed line on is dropped. Otherwise one line is affected, and its counts before
        // the changed column stay usable.
        if (change->lines)
            cells_.erase(cells_.lower_bound(change->line), cells_.end());
        else if (const auto counted = cells_.find(change->line); counted != cells_.end())
            counted->second.ForgetFrom(static_cast<std::size_t>(change->column));
    }
    // The caret, anchor and wanted column are settled before the callbacks run, so a listener that
    // asks for them sees the state after the edit. Both callbacks fire even if the text did not
    // change.
    anchor_ = caret_ = caret;
    wantedColumn_ = CellColumn(caret);
    if (TextChanged)
        TextChanged();
    NotifyMoved();
}

void EditControl::Select(TextPosition anchor, TextPosition caret) {
    anchor_ = Snapped(text_.Clamp(anchor));
    caret_ = Snapped(text_.Clamp(caret));
    wantedColumn_ = CellColumn(caret_);
    NotifyMoved();
}

void EditControl::MoveCaret(TextPosition to, bool keepAnchor) {
    caret_ = Snapped(text_.Clamp(to));
    if (!keepAnchor)
        anchor_ = caret_;
    NotifyMoved();
}

std::pair<TextPosition, TextPosition> EditControl::WordAt(TextPosition at) const {
    const words::Span word =
        words::Around(text_.Line(at.line), static_cast<std::size_t>(at.column), encoding_);
    return {{at.line, static_cast<int>(word.from)}, {at.line, static_cast<int>(word.to)}};
}

void EditControl::SelectWord(TextPosition at) {
    const auto [from, to] = WordAt(at);
    Select(from, to);
}

void EditControl::SelectLine(int line) {
    // The selection runs to the start of the next line and so includes the line break. The last
    // line has none, so it ends at its own length.
    Select({line, 0}, line + 1 < text_.LineCount()
                          ? TextPosition{line + 1, 0}
                          : TextPosition{line, static_cast<int>(text_.Line(line).size())});
}

void EditControl::SelectWordsTo(TextPosition at, std::pair<TextPosition, TextPosition> firstWord) {
    const auto [wordStart, wordEnd] = WordAt(at);
    // The anchor switches to the far end of the first word, which keeps that word selected in both
    // directions. With a first word at 4 to 8, reaching a word at 0 to 3 selects from 8 back to 0,
    // and reaching one at 9 to 12 selects from 4 to 12.
    const bool before = wordStart < firstWord.first;
    anchor_ = before ? firstWord.second : firstWord.first;
    MoveCaret(before ? wordStart : wordEnd, true);
}

void EditControl::Replace(TextPosition from, TextPosition to, std::string_view bytes) {
    from = text_.Clamp(from);
    to = text_.Clamp(to);
    // The two ends may come in either order.
    Edited(text_.Replace(std::min(from, to), std::max(from, to), bytes));
}

// Makes several edits as one undo step with one round of notifications. The places of an edit are
// read in the text as the edits before it left it, so a list that changes lengths must be ordered
// with that in mind. With joinPrevious the first edit also joins the step already there.
void EditControl::Apply(std::span<const TextEdit> edits, bool joinPrevious) {
    if (edits.empty())
        return;
    bool join = joinPrevious;
    for (const TextEdit& edit : edits) {
        const TextPosition from = text_.Clamp(edit.from);
        const TextPosition to = text_.Clamp(edit.to);
        const std::uint64_t before = text_.Revision();
        text_.Replace(std::min(from, to), std::max(from, to), edit.bytes,
                      join ? EditorText::Edit::WithPrevious : EditorText::Edit::Single);
        // An edit that changed nothing made no step for the next one to join.
        join = join || text_.Revision() != before;
    }
    // The caret keeps its old line and column as far as the new text allows, instead of going to
    // the end of the last edit.
    Edited(Snapped(text_.Clamp(caret_)));
}

void EditControl::Insert(std::string_view bytes, EditorText::Edit kind) {
    Edited(text_.Replace(SelectionStart(), SelectionEnd(), bytes, kind));
}

void EditControl::RemoveSelection() {
    if (HasSelection())
        Insert({});
}

void EditControl::SetAllText(std::string_view bytes) {
    text_.Reset(bytes);
    Edited({});
}

void EditControl::Undo() {
    // With nothing to undo, no notification is sent.
    if (text_.CanUndo())
        Edited(text_.Undo());
}

void EditControl::Redo() {
    if (text_.CanRedo())
        Edited(text_.Redo());
}

// Words end at spaces and punctuation, and a line's end is a word's edge of its own.
TextPosition EditControl::WordEdge(TextPosition at, int direction) const {
    const std::string& line = text_.Line(at.line);
    const auto column = static_cast<std::size_t>(at.column);
    if (direction < 0) {
        // From the start of a line the step goes to the end of the line above, not to its last
        // word, so a line break is crossed by itself.
        if (column == 0)
            return at.line == 0 ? at
                                : TextPosition{at.line - 1, int(text_.Line(at.line - 1).size())};
        return {at.line, static_cast<int>(words::PreviousStart(line, column, encoding_))};
    }
    if (column == line.size())
        return at.line + 1 == text_.LineCount() ? at : TextPosition{at.line + 1, 0};
    return {at.line, static_cast<int>(words::NextStart(line, column, encoding_))};
}

// Works out where a motion leads without changing anything, so the delete commands can use it to
// find the other end of what they remove.
TextPosition EditControl::Moved(Motion motion, int pageLines) const {
    const TextPosition at = caret_;
    const int lineLength = static_cast<int>(text_.Line(at.line).size());
    switch (motion) {
    case Motion::Left:
        if (at.column > 0 && encoding_ == TextEncoding::Utf8)
            return {at.line, static_cast<int>(utf8::PreviousCluster(
                                 text_.Line(at.line), static_cast<std::size_t>(at.column)))};
        if (at.column > 0)
            return {at.line, at.column - 1};
        return at.line > 0 ? TextPosition{at.line - 1, int(text_.Line(at.line - 1).size())} : at;
    case Motion::Right:
        if (at.column < lineLength && encoding_ == TextEncoding::Utf8)
            return {at.line, static_cast<int>(utf8::NextCluster(
                                 text_.Line(at.line), static_cast<std::size_t>(at.column)))};
        if (at.column < lineLength)
            return {at.line, at.column + 1};
        return at.line + 1 < text_.LineCount() ? TextPosition{at.line + 1, 0} : at;
    case Motion::WordLeft:
        return WordEdge(at, -1);
    case Motion::WordRight:
        return WordEdge(at, 1);
    case Motion::LineStart:
        return {at.line, 0};
    case Motion::LineEnd:
        return {at.line, lineLength};
    // On the first line Up, and on the last Down, leave the caret where it is.
    case Motion::Up:
        return at.line == 0 ? at : AtCell(at.line - 1, wantedColumn_);
    case Motion::Down:
        return at.line + 1 == text_.LineCount() ? at : AtCell(at.line + 1, wantedColumn_);
    case Motion::PageUp:
        return AtCell(std::max(at.line - pageLines, 0), wantedColumn_);
    case Motion::PageDown:
        return AtCell(at.line + pageLines, wantedColumn_);
    case Motion::DocumentStart:
        return {};
    case Motion::DocumentEnd:
        return text_.End();
    }
    return at;
}

void EditControl::MoveBy(Motion motion, bool select, int pageLines) {
    const bool vertical = motion == Motion::Up || motion == Motion::Down ||
                          motion == Motion::PageUp || motion == Motion::PageDown;
    TextPosition to = Moved(motion, pageLines);
    // With a selection, plain Left or Right goes to its start or end instead of stepping from the
    // caret.
    if (!select && HasSelection() && (motion == Motion::Left || motion == Motion::Right))
        to = motion == Motion::Left ? SelectionStart() : SelectionEnd();
    const int wanted = wantedColumn_;
    caret_ = Snapped(text_.Clamp(to));
    if (!select)
        anchor_ = caret_;
    // Vertical motion keeps the wanted cell: a caret at cell 20 that passes through a line of 5
    // cells returns to 20 on the next long line. Other motions set it anew.
    wantedColumn_ = vertical ? wanted : CellColumn(caret_);
    NotifyMoved();
}

// An existing selection is what gets deleted, and the target is ignored. Otherwise the anchor
// moves to the target, making a selection for Insert to replace with nothing. At the document's
// edge the target equals the caret, so nothing is deleted.
void EditControl::DeleteTowards(TextPosition to, EditorText::Edit kind) {
    if (!HasSelection())
        anchor_ = to;
    if (HasSelection())
        Insert({}, kind);
}

// Backspace takes one character back, a mark apart from its letter, so that a wrong accent goes
// alone; Delete takes the character after the caret with its marks, as the caret steps over it.
void EditControl::DeleteBackward() {
    // For an e with a combining acute, the bytes 65 CC 81, the caret at column 3 tries 2 and snaps
    // to 1, leaving the e. At column 0, Left gives the end of the line above, so the line break is
    // removed.
    const TextPosition before =
        caret_.column > 0 ? Snapped({caret_.line, caret_.column - 1}) : Moved(Motion::Left, 0);
    DeleteTowards(before, EditorText::Edit::Erasing);
}

void EditControl::DeleteForward() {
    DeleteTowards(Moved(Motion::Right, 0), EditorText::Edit::Erasing);
}

void EditControl::DeleteWordBackward() {
    DeleteTowards(Moved(Motion::WordLeft, 0), EditorText::Edit::Single);
}

void EditControl::DeleteWordForward() {
    DeleteTowards(Moved(Motion::WordRight, 0), EditorText::Edit::Single);
}

// The result tells whether the command is one handled here, not whether it changed anything: Undo
// with no history still gives true. For the commands that give false, nothing has been done.
bool EditControl::Perform(const editkeys::Action& action, int pageLines) {
    switch (action.command) {
    case Command::Move:
        MoveBy(action.motion, action.select, pageLines);
        return true;
    case Command::BreakLine:
        BreakLine();
        return true;
    case Command::DeleteBackward:
        DeleteBackward();
        return true;
    case Command::DeleteForward:
        DeleteForward();
        return true;
    case Command::DeleteWordBackward:
        DeleteWordBackward();
        return true;
    case Command::DeleteWordForward:
        DeleteWordForward();
        return true;
    case Command::Undo:
        Undo();
        return true;
    case Command::Redo:
        Redo();
        return true;
    case Command::SelectAll:
        SelectAll();
        return true;
    case Command::None:
    case Command::Type:
    case Command::Copy:
    case Command::Cut:
    case Command::Paste:
        break;
    }
    return false;
}
