#include "preview/LivePreview.h"

#include "model/PopupArrays.h"
#include "preview/PreviewRoom.h"

#include <algorithm>
#include <iterator>
#include <utility>

LivePreview::LivePreview(TColorConsole& console, PopupPreview& preview)
    : console_(console)
    , preview_(preview)
    , asidePreview_(aside_) {}

void LivePreview::Update(const PopupDocument& editor, const Identity& identity,
                         PopupLineArray& lines, const PreviewClock& clock) {
    // Other rules or another encoding give every cell another meaning; another kind other lines.
    bool everything = !valid_ || shown_.empty() || identity.Nick != identity_.Nick ||
                      console_.Cols() != cols_ || console_.Capacity() != capacity_ ||
                      preview_.Rules() != rules_ || editor.Encoding() != encoding_ ||
                      editor.Kind() != lines.kind;
    rules_ = preview_.Rules();
    encoding_ = editor.Encoding();
    asidePreview_.SetRules(rules_);
    aside_.SetEncoding(encoding_);
    const int count = Prepare(editor, identity, lines, clock, everything || identity != identity_);
    identity_ = identity;
    // The writes must not drag the view along to the cursor.
    const TConsoleOptions options = console_.Options();
    console_.SetOptions(options.Without(coAutoTracking));
    try {
        if (everything || !RenderChanged(lines, count, identity.Nick))
            RenderAll(lines, count, identity.Nick);
    } catch (...) {
        valid_ = false;
        console_.SetOptions(options);
        throw;
    }
    console_.SetOptions(options);
}

int LivePreview::Prepare(const PopupDocument& editor, const Identity& identity,
                         PopupLineArray& lines, const PreviewClock& clock, bool everything) {
    const bool art = editor.Kind() == DocumentKind::Art;
    lines.kind = editor.Kind();
    // The journal names the edited lines; without it each line is compared with what it was.
    const std::optional<Edits> edits = EditsSinceLastLook(editor);
    const bool journaled = edits && !everything && lines.size() >= sources_.size();
    if (journaled)
        FollowEdits(*edits, lines);
    lines.Resize(static_cast<std::size_t>(art ? ArtLineCount(editor) : PopupLineCapacity));
    int prepared = 0;
    // The popup ends at its first empty line after line 0; art keeps every line.
    const auto ends = [&](const std::string& text) { return prepared > 0 && text.empty() && !art; };
    for (; std::cmp_less(prepared, lines.size()); ++prepared) {
        const auto i = static_cast<std::size_t>(prepared);
        const bool known = i < sources_.size();
        // A line that stays as it was is never copied, and with a journal not even compared.
        if (known && !everything && !sources_[i].readsClock &&
            (journaled ? !sources_[i].edited : editor.LineIs(prepared, sources_[i].text))) {
            if (ends(sources_[i].text))
                break;
            continue;
        }
        std::string text = editor.GetLine(prepared);
        if (ends(text))
            break;
        if (!known)
            sources_.emplace_back();
        Source& source = sources_[i];
        bool readsClock = false;
        const PreviewClock watched{[&] {
                                       readsClock = true;
                                       return clock.now();
                                   },
                                   clock.locale};
        lines.Set(i, PrepareLine(text, editor.Kind(), identity, watched));
        source = {std::move(text), readsClock, false, ++lastId_};
    }
    sources_.resize(static_cast<std::size_t>(prepared));
    lines.ClearFrom(static_cast<std::size_t>(prepared));
    // As in Show, the popup ends before the first line that comes out empty; art ends with its
    // last line.
    return LastPopupLine(lines) + 1;
}

std::optional<LivePreview::Edits> LivePreview::EditsSinceLastLook(const PopupDocument& editor) {
    // A document without a journal is compared line by line, and one read in between leaves
    // nothing known of the other's revisions.
    const EditorText* journal = editor.Journal();
    if (journal == nullptr) {
        reader_.Forget();
        return std::nullopt;
    }
    const std::optional<Edits> edits = reader_.Since(*journal);
    reader_.Caught(*journal);
    return edits;
}

void LivePreview::FollowEdits(Edits edits, PopupLineArray& lines) {
    Source unread;
    unread.edited = true;
    for (const EditorText::LineEdit& edit : edits) {
        const auto at = static_cast<std::size_t>(edit.line);
        // Lines past the popup's end are read when the popup reaches them.
        if (at >= sources_.size())
            continue;
        const auto gone = static_cast<std::ptrdiff_t>(
            std::min(static_cast<std::size_t>(edit.removed), sources_.size() - at));
        const auto from = static_cast<std::ptrdiff_t>(at);
        const auto came = static_cast<std::size_t>(edit.inserted);
        // Lines rewritten in place, as the canvas writes back every row a stroke or a fill
        // touched, move nothing: shifting the rest for each of them would cost every line again.
        if (std::cmp_equal(gone, came)) {
            std::fill_n(sources_.begin() + from, came, unread);
            continue;
        }
        sources_.erase(sources_.begin() + from, sources_.begin() + from + gone);
        sources_.insert(sources_.begin() + from, came, unread);
        lines.Splice(at, static_cast<std::size_t>(gone), came);
    }
}

void LivePreview::RenderAll(const PopupLineArray& lines, int count, const std::string& nick) {
    const int viewCol = console_.ViewCol();
    const int viewRow = console_.ViewRow();
    const int ringTop = console_.RingTop();
    preview_.StartOver(false, encoding_);
    shown_.clear();
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        whole = preview_.FitsLine(lines, i, nick);
        if (!whole)
            break;
        const int firstRow = console_.CursorRow();
        preview_.RenderLine(lines, i, nick);
        const auto line = static_cast<std::size_t>(i);
        shown_.push_back({std::string(lines[line]), sources_[line].id, firstRow,
                          console_.CursorRow() - firstRow});
    }
    if (toTop_)
        console_.ScrollTo(0, 0);
    else
        console_.ScrollTo(viewCol, viewRow);
    toTop_ = false;
    // A popup longer than the grid turned the ring, and the rows above no longer say where
    // each line is; past the cell limit lines are missing. Either way the next change renders
    // everything again.
    valid_ = whole && console_.RingTop() == ringTop;
    cols_ = console_.Cols();
    capacity_ = console_.Capacity();
}

bool LivePreview::RenderChanged(const PopupLineArray& lines, int count, const std::string& nick) {
    const int before = static_cast<int>(shown_.size());
    const auto text = [&lines](int i) { return lines[static_cast<std::size_t>(i)]; };
    const auto shown = [this](int i) -> Shown& { return shown_[static_cast<std::size_t>(i)]; };
    const auto id = [this](int i) { return sources_[static_cast<std::size_t>(i)].id; };
    // Line `i` shows as shown line `was` did: a line read again may still come out the same.
    const auto same = [&](int i, int was) {
        return shown(was).id == id(i) || shown(was).text == text(i);
    };
    int head = 0;
    while (head < count && head < before && same(head, head))
        ++head;
    if (head == count && head == before)
        return true;

    // After the change comes a block of lines shown already, `shift` lines further on: a key that
    // splits or joins lines moves them by one, a paste by the change in the line count. A split
    // in a popup of the most lines pushes its last line out, so the block may end before the
    // popup does, and lines may follow it.
    int blockFrom = count, blockTo = count, shift = 0;
    const int candidates[] = {count - before, -1, 0, 1};
    for (const int& candidate : candidates) {
        // A shift tried already finds the same block again.
        if (std::find(candidates, &candidate, candidate) != &candidate)
            continue;
        const int to = std::min(count, before + candidate);
        int from = to;
        while (from > head && from - 1 - candidate >= head && same(from - 1, from - 1 - candidate))
            --from;
        if (to - from > blockTo - blockFrom) {
            blockFrom = from;
            blockTo = to;
            shift = candidate;
        }
    }

    const int end = EndRow();
    const int changedFrom = head < before ? shown(head).firstRow : end;
    const bool block = blockTo > blockFrom;
    const int oldBlockFrom = block ? shown(blockFrom - shift).firstRow : end;
    const int oldBlockTo =
        block ? shown(blockTo - 1 - shift).firstRow + shown(blockTo - 1 - shift).rows : end;
    // The lines from the first change on; those before it stay where they are.
    std::vector<Shown> next;
    int row = changedFrom;
    const auto measure = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const int rows = RowsOf(lines, i, nick);
            next.push_back({std::string(text(i)), id(i), row, rows});
            row += rows;
        }
    };
    measure(head, blockFrom);
    const int rowsMoved = row - oldBlockFrom;
    for (int i = blockFrom; i < blockTo; ++i) {
        next.push_back(std::move(shown(i - shift)));
        // A line found the same by its text takes the name of the line it now is.
        next.back().id = id(i);
        next.back().firstRow += rowsMoved;
    }
    row = oldBlockTo + rowsMoved;
    const int afterFrom = row;
    measure(blockTo, count);
    // Show puts a line in only where it is sure of room for it, by a count that is never below
    // its rows; a line that Show would leave out renders everything, and it stops there as Show.
    const auto roomFor = [&](const Shown& line) {
        return RowsFewerThan(line.text, static_cast<int>(nick.size()), console_.Cols(),
                             console_.MaxRows() - line.firstRow);
    };
    if (!std::all_of(next.begin(), next.end(), roomFor))
        return false;

    // Rows below the popup are blank, and stay so: what the changed lines and the moved block
    // leave is blanked in the colours a line starts with.
    preview_.LineStart();
    console_.ClearRows(changedFrom, oldBlockFrom - changedFrom);
    console_.ClearRows(oldBlockTo, end - oldBlockTo);
    if (block)
        console_.MoveRows(oldBlockFrom, oldBlockFrom + rowsMoved, oldBlockTo - oldBlockFrom);
    console_.MoveCursor(0, changedFrom);
    for (int i = head; i < blockFrom; ++i)
        preview_.RenderLine(lines, i, nick);
    console_.MoveCursor(0, afterFrom);
    for (int i = blockTo; i < count; ++i)
        preview_.RenderLine(lines, i, nick);
    shown_.resize(static_cast<std::size_t>(head));
    shown_.insert(shown_.end(), std::make_move_iterator(next.begin()),
                  std::make_move_iterator(next.end()));
    console_.MoveCursor(0, EndRow());
    // A growing grid ends where Show would have ended it.
    console_.DropRowsFrom(EndRow());
    return true;
}

int LivePreview::RowsOf(const PopupLineArray& lines, int index, const std::string& nick) {
    const std::string_view text = lines[static_cast<std::size_t>(index)];
    aside_.SetCols(console_.Cols());
    // Room for the line at one character a column, and for a row of its own per line feed.
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    const auto room = (nick.size() + text.size() + 2) / static_cast<std::size_t>(aside_.Cols()) +
                      static_cast<std::size_t>(feeds) + 2;
    if (static_cast<std::size_t>(aside_.Rows()) < room)
        aside_.SetRows(static_cast<int>(room));
    aside_.SetCursor(0, 0);
    asidePreview_.LineStart();
    asidePreview_.RenderLine(lines, index, nick);
    return aside_.CursorRow();
}
