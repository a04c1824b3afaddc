#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A place in the editor's text: a line and a byte column in it, from 0.
struct TextPosition {
    int line = 0;
    int column = 0;
};

inline bool operator==(TextPosition a, TextPosition b) {
    return a.line == b.line && a.column == b.column;
}
inline bool operator<(TextPosition a, TextPosition b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}
inline bool operator>(TextPosition a, TextPosition b) {
    return b < a;
}
inline bool operator<=(TextPosition a, TextPosition b) {
    return !(b < a);
}
inline bool operator>=(TextPosition a, TextPosition b) {
    return !(a < b);
}

// The editor's text as byte lines, with its undo history. Each line is kept on its own, so an
// edit costs what it touches, and nothing here grows with the length of a line but the line.
// Texts going in and out separate lines with CR LF.
class EditorText {
public:
    EditorText();

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const std::string& Line(int index) const { return lines_[static_cast<std::size_t>(index)]; }
    std::size_t LongestLineLength() const { return longest_; }
    TextPosition End() const;
    // The nearest position that exists.
    TextPosition Clamp(TextPosition at) const;

    std::string Text() const;
    std::string Text(TextPosition from, TextPosition to) const;

    // Byte offsets, each line break counting as two.
    long long OffsetOf(TextPosition at) const;
    TextPosition PositionOf(long long offset) const;

    // Replaces the text between two positions and returns the end of what was put in. As in
    // editors, a typed character joins the undo step of the characters typed just before it,
    // and a character erased by Backspace or Delete the step of those erased just before it at
    // the same place; a line break ends such a run. The second part of one action, such as the
    // drop that ends a move, is undone and redone with the step before it.
    enum class Edit { Single, Typing, Erasing, WithPrevious };
    TextPosition Replace(TextPosition from, TextPosition to, std::string_view text,
                         Edit kind = Edit::Single);
    // A new text with no history.
    void Reset(std::string_view text);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < history_.size(); }
    // Each returns where the caret goes: after what came back.
    TextPosition Undo();
    TextPosition Redo();

    // Told of every change as it happens, undo and redo included: where, what went, what came.
    std::function<void(TextPosition at, std::string_view removed, std::string_view inserted)>
        Edited;

    // Where the text changed since the last call, for views that keep what they measured of it:
    // the first line touched and the column in it; `lines` when lines came or went from there on.
    struct Change {
        int line;
        int column;
        bool lines;
    };
    std::optional<Change> TakeChange() { return std::exchange(change_, std::nullopt); }

    // The changes in lines, for readers that keep what they read of some lines and may look
    // again later: from `line` on, `removed` lines gave way to `inserted` lines.
    struct LineEdit {
        int line;
        int removed;
        int inserted;
    };
    // Moves on with every change, so that a reader can tell whether it has seen the latest.
    std::uint64_t Revision() const { return revision_; }
    // Moves on with every undo, redo and new text: the changes that no one made at a place, after
    // which marks a view keeps on the text (a selection of cells) no longer hold.
    std::uint64_t HistoryMoves() const { return historyMoves_; }
    // Moves on with every new text (Reset): a new or opened document, on which views that keep
    // places in the text start over.
    std::uint64_t Resets() const { return resets_; }
    // The step of the history the text is at (0 before any), for views that keep a setting with
    // it; no two steps share one. Whether a step is among those done, not undone or gone.
    std::uint64_t LastStep() const { return done_ > 0 ? history_[done_ - 1].id : 0; }
    bool StepDone(std::uint64_t step) const;
    // The changes after a revision, oldest first; nothing when they are no longer all known (a
    // new text, or many changes since), and the reader reads every line again.
    std::optional<std::span<const LineEdit>> EditsSince(std::uint64_t revision) const;

    // Whether the text is as it was when its file last took all of it. Undoing or redoing back
    // to that state makes it so again; an edit made after undoing past it makes it unreachable.
    // A text from Reset is held by no file until marked; the empty text of a new editor counts
    // as saved.
    bool AtSaved() const { return saved_ == done_; }
    void MarkSaved() { saved_ = done_; }
    // No state of the history is what the file holds, such as after a save that left lines out.
    void ForgetSaved() { saved_ = Nowhere; }

private:
    struct Step {
        TextPosition at;
        std::string removed;
        std::string inserted;
        Edit kind;
        std::uint64_t id;
    };

    TextPosition Put(TextPosition from, TextPosition to, std::string_view text);
    // Whether a step can take in the change at `at` that removes `removed` and inserts `inserted`.
    bool Extends(const Step& last, Edit kind, TextPosition at, TextPosition end,
                 std::string_view removed, std::string_view inserted) const;
    TextPosition EndOf(TextPosition at, std::string_view text) const;
    void MeasureLongest();
    void TakeLength(std::size_t length);
    void Journal(LineEdit edit);

    void Changed(TextPosition from, bool lines);

    std::vector<std::string> lines_;
    std::size_t longest_ = 0;
    // How many lines are longest_ long.
    std::size_t longestLines_ = 0;
    std::optional<Change> change_;
    std::uint64_t revision_ = 0;
    std::uint64_t historyMoves_ = 0;
    std::uint64_t resets_ = 0;
    std::uint64_t steps_ = 0;
    // The latest changes; journal_[i] made revision journalBase_ + i + 1.
    std::vector<LineEdit> journal_;
    std::uint64_t journalBase_ = 0;
    static constexpr std::size_t Nowhere = static_cast<std::size_t>(-1);

    std::vector<Step> history_;
    std::size_t done_ = 0;
    // How many steps were done when the file took the text, or Nowhere.
    std::size_t saved_ = 0;
};
