#include "model/EditorText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view LineBreak = "\r\n";
// Readers that fall further behind read everything again.
constexpr std::size_t JournalSize = 4096;

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(LineBreak);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + LineBreak.size());
    }
}

// How many bytes two texts have alike from their starts (direction 1) or their ends (-1), eight
// at a time: a line written again whole mostly changes in a few bytes of it.
std::size_t SameBytes(std::string_view a, std::string_view b, int direction) {
    const std::size_t most = std::min(a.size(), b.size());
    const auto at = [&](std::string_view text, std::size_t done, std::size_t count) {
        return text.data() + (direction > 0 ? done : text.size() - done - count);
    };
    std::size_t same = 0;
    while (same + 8 <= most && std::memcmp(at(a, same, 8), at(b, same, 8), 8) == 0)
        same += 8;
    while (same < most && *at(a, same, 1) == *at(b, same, 1))
        ++same;
    return same;
}

} // namespace

EditorText::EditorText()
    : lines_(1)
    , longestLines_(1) {}

TextPosition EditorText::End() const {
    return {LineCount() - 1, static_cast<int>(lines_.back().size())};
}

TextPosition EditorText::Clamp(TextPosition at) const {
    if (at.line < 0)
        return {};
    if (at.line >= LineCount())
        return End();
    return {at.line, std::clamp(at.column, 0, static_cast<int>(Line(at.line).size()))};
}

std::string EditorText::Text() const {
    return Text({}, End());
}

std::string EditorText::Text(TextPosition from, TextPosition to) const {
    if (from.line == to.line)
        return Line(from.line).substr(static_cast<std::size_t>(from.column),
                                      static_cast<std::size_t>(to.column - from.column));
    std::string text = Line(from.line).substr(static_cast<std::size_t>(from.column));
    for (int i = from.line + 1; i < to.line; ++i)
        (text += LineBreak) += Line(i);
    (text += LineBreak) +=
        std::string_view(Line(to.line)).substr(0, static_cast<std::size_t>(to.column));
    return text;
}

long long EditorText::OffsetOf(TextPosition at) const {
    long long offset = at.column;
    for (int i = 0; i < at.line; ++i)
        offset += static_cast<long long>(Line(i).size() + LineBreak.size());
    return offset;
}

TextPosition EditorText::PositionOf(long long offset) const {
    long long rest = std::max(offset, 0LL);
    for (int i = 0;; ++i) {
        const auto length = static_cast<long long>(Line(i).size());
        // An offset between the CR and the LF of a line break stays at the end of its line.
        if (rest <= length + 1 || i + 1 == LineCount())
            return {i, static_cast<int>(std::min(rest, length))};
        rest -= length + static_cast<long long>(LineBreak.size());
    }
}

TextPosition EditorText::EndOf(TextPosition at, std::string_view text) const {
    // Most edits stay within a line, which one quick look for a line feed tells.
    const std::size_t lastBreak =
        text.find('\n') == std::string_view::npos ? std::string_view::npos : text.rfind(LineBreak);
    if (lastBreak == std::string_view::npos)
        return {at.line, at.column + static_cast<int>(text.size())};
    const auto breaks = static_cast<int>(SplitLines(text).size()) - 1;
    return {at.line + breaks, static_cast<int>(text.size() - lastBreak - LineBreak.size())};
}

TextPosition EditorText::Put(TextPosition from, TextPosition to, std::string_view text) {
    const std::string removed = Edited ? Text(from, to) : std::string();
    // Only losing every line of the longest length makes every line count again; an edit
    // otherwise costs its own lines.
    for (int i = from.line; i <= to.line; ++i) {
        if (Line(i).size() == longest_)
            --longestLines_;
    }
    auto& first = lines_[static_cast<std::size_t>(from.line)];
    const std::vector<std::string_view> pieces = SplitLines(text);
    if (pieces.size() == 1 && from.line == to.line) {
        // Typing into a long line moves its tail, never copies the whole line.
        first.replace(static_cast<std::size_t>(from.column),
                      static_cast<std::size_t>(to.column - from.column), text);
    } else {
        std::string tail = Line(to.line).substr(static_cast<std::size_t>(to.column));
        first.resize(static_cast<std::size_t>(from.column));
        first += pieces.front();
        std::vector<std::string> added(pieces.begin() + 1, pieces.end());
        const auto begin = lines_.begin() + from.line + 1;
        lines_.erase(begin, lines_.begin() + to.line + 1);
        lines_.insert(lines_.begin() + from.line + 1, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        lines_[static_cast<std::size_t>(from.line) + pieces.size() - 1] += tail;
    }
    Changed(from, pieces.size() > 1 || from.line != to.line);
    const auto added = static_cast<int>(pieces.size());
    Journal({from.line, to.line - from.line + 1, added});
    for (int i = from.line; i < from.line + added; ++i)
        TakeLength(Line(i).size());
    if (longestLines_ == 0)
        MeasureLongest();
    if (Edited)
        Edited(from, removed, text);
    return EndOf(from, text);
}

TextPosition EditorText::Replace(TextPosition from, TextPosition to, std::string_view text,
                                 Edit kind) {
    // A change within one line reads it where it stands.
    const std::string across = from.line == to.line ? std::string() : Text(from, to);
    const std::string_view old =
        from.line == to.line ? std::string_view(Line(from.line))
                                   .substr(static_cast<std::size_t>(from.column),
                                           static_cast<std::size_t>(to.column - from.column))
                             : std::string_view(across);
    // Only what changes is kept for undo: a line rewritten with one more code costs one code.
    std::size_t same = SameBytes(old, text, 1);
    std::size_t sameEnd = SameBytes(old.substr(same), text.substr(same), -1);
    // Never split a line break between the kept part and the changed part.
    while (same > 0 && old[same - 1] == '\r')
        --same;
    while (sameEnd > 0 && old[old.size() - sameEnd] == '\n')
        --sameEnd;
    const TextPosition at = EndOf(from, old.substr(0, same));
    const TextPosition end = EndOf(from, old.substr(0, old.size() - sameEnd));
    std::string removed(old.substr(same, old.size() - sameEnd - same));
    const std::string_view inserted = text.substr(same, text.size() - sameEnd - same);

    if (removed.empty() && inserted.empty())
        return EndOf(from, text);
    // The steps after done_ go, and the saved state with them if it lay among them.
    if (saved_ > done_)
        saved_ = Nowhere;
    history_.resize(done_);
    Step* last = history_.empty() ? nullptr : &history_.back();
    // An edit after a save starts a step of its own, so that undo comes back to the saved text.
    if (last != nullptr && saved_ != done_ && Extends(*last, kind, at, end, removed, inserted)) {
        if (kind == Edit::Typing) {
            last->inserted += inserted;
        } else if (at == last->at) {
            last->removed += removed;
        } else {
            last->removed.insert(0, removed);
            last->at = at;
        }
    } else {
        history_.push_back({at, std::move(removed), std::string(inserted), kind, ++steps_});
    }
    done_ = history_.size();
    Put(at, end, inserted);
    return EndOf(from, text);
}

bool EditorText::Extends(const Step& last, Edit kind, TextPosition at, TextPosition end,
                         std::string_view removed, std::string_view inserted) const {
    const auto onALine = [](std::string_view bytes) {
        return bytes.find(LineBreak) == std::string_view::npos;
    };
    if (kind != last.kind || !onALine(removed) || !onALine(inserted) || !onALine(last.removed) ||
        !onALine(last.inserted))
        return false;
    if (kind == Edit::Typing)
        return removed.empty() && EndOf(last.at, last.inserted) == at;
    // Backspace erases what ends where the run began; Delete erases from where it stands.
    if (kind == Edit::Erasing)
        return inserted.empty() && last.inserted.empty() && (end == last.at || at == last.at);
    return false;
}

void EditorText::Reset(std::string_view text) {
    lines_.clear();
    for (const std::string_view piece : SplitLines(text))
        lines_.emplace_back(piece);
    history_.clear();
    done_ = 0;
    ++historyMoves_;
    ++resets_;
    saved_ = Nowhere;
    change_ = Change{0, 0, true};
    journal_.clear();
    journalBase_ = ++revision_;
    MeasureLongest();
}

bool EditorText::StepDone(std::uint64_t step) const {
    if (step == 0)
        return true;
    // Steps stand in the history in the order they were made.
    const auto done = history_.begin() + static_cast<std::ptrdiff_t>(done_);
    const auto found = std::lower_bound(history_.begin(), done, step,
                                        [](const Step& s, std::uint64_t id) { return s.id < id; });
    return found != done && found->id == step;
}

TextPosition EditorText::Undo() {
    ++historyMoves_;
    TextPosition caret;
    while (CanUndo()) {
        const Step& step = history_[--done_];
        caret = Put(step.at, EndOf(step.at, step.inserted), step.removed);
        if (step.kind != Edit::WithPrevious)
            break;
    }
    return caret;
}

TextPosition EditorText::Redo() {
    ++historyMoves_;
    TextPosition caret;
    while (CanRedo()) {
        const Step& step = history_[done_++];
        caret = Put(step.at, EndOf(step.at, step.removed), step.inserted);
        if (!CanRedo() || history_[done_].kind != Edit::WithPrevious)
            break;
    }
    return caret;
}

void EditorText::Changed(TextPosition from, bool lines) {
    if (!change_) {
        change_ = Change{from.line, from.column, lines};
    } else if (from.line != change_->line) {
        // Changes on two lines: everything from the first of them on.
        change_ = Change{std::min(from.line, change_->line), 0, true};
    } else {
        change_->column = std::min(change_->column, from.column);
        change_->lines = change_->lines || lines;
    }
}

void EditorText::MeasureLongest() {
    longest_ = 0;
    longestLines_ = 0;
    for (const std::string& line : lines_)
        TakeLength(line.size());
}

void EditorText::TakeLength(std::size_t length) {
    if (length > longest_) {
        longest_ = length;
        longestLines_ = 1;
    } else if (length == longest_) {
        ++longestLines_;
    }
}

void EditorText::Journal(LineEdit edit) {
    if (journal_.size() == 2 * JournalSize) {
        journal_.erase(journal_.begin(), journal_.begin() + JournalSize);
        journalBase_ += JournalSize;
    }
    journal_.push_back(edit);
    ++revision_;
}

std::optional<std::span<const EditorText::LineEdit>>
EditorText::EditsSince(std::uint64_t revision) const {
    if (revision < journalBase_ || revision > revision_)
        return std::nullopt;
    return std::span<const LineEdit>(journal_).subspan(revision - journalBase_);
}
