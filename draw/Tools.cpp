#include "draw/Tools.h"

#include "draw/Shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

CanvasRect Cells(const Canvas& canvas) {
    return {0, 0, canvas.Height(), canvas.Width()};
}

} // namespace

Refusal DrawLine(Canvas& canvas, CanvasPoint from, CanvasPoint to, const Paint& paint) {
    return PaintShape(
        canvas, Cells(canvas), [&](auto&& plot) { ForEachLinePoint(from, to, plot); },
        [&](CanvasPoint at) { return canvas.Put(at, paint); });
}

Refusal DrawRectangle(Canvas& canvas, CanvasRect rect, const Paint& paint, bool filled) {
    return PaintShape(
        canvas, Cells(canvas), [&](auto&& plot) { ForEachRectanglePoint(rect, filled, plot); },
        [&](CanvasPoint at) { return canvas.Put(at, paint); });
}

namespace {

// Which columns of each row look as the seed did (LooksAlike for a cell of its own, the same
// look for wide characters and marks): a row is read once, in one pass over its places, and
// again only after it changes. A column painted once never looks like the seed again, whatever
// the paint made of it, so that a fill always ends.
class Likeness {
public:
    Likeness(const Canvas& canvas, const Canvas::ColumnCells& seed, int seedColumn)
        : canvas_(canvas)
        , target_(seed.cells.begin(), seed.cells.end())
        , span_(seed.span)
        , lead_(seed.column == seedColumn)
        , width_(canvas.Width())
        , rows_(static_cast<std::size_t>(canvas.Height())) {
        // Past the end of a line, the canvas shows blank cells of their own.
        lone_ = span_ == 1 && target_.size() == 1;
        if (lone_)
            seenTarget_ = Seen(target_.front());
        const Cell blank = canvas.Blank();
        blankLike_ = Like(std::span(&blank, 1));
    }

    int Width() const { return width_; }
    // One flag a column, valid until the row is forgotten.
    const std::uint8_t* Row(int row) {
        std::vector<std::uint8_t>& like = rows_[static_cast<std::size_t>(row)];
        if (like.empty())
            Read(row, like);
        return like.data();
    }
    // Columns of the row were painted and the row changed otherwise too: read it again when
    // next asked.
    void Forget(int row, int left, int right) {
        rows_[static_cast<std::size_t>(row)].clear();
        painted_[row].emplace_back(left, right);
    }
    // Columns of the row were painted, and nothing else of it changed.
    void Painted(int row, int left, int right) {
        std::vector<std::uint8_t>& like = rows_[static_cast<std::size_t>(row)];
        std::fill(like.begin() + left, like.begin() + right + 1, 0);
        painted_[row].emplace_back(left, right);
    }

private:
    bool Like(std::span<const Cell> look) const {
        return lone_ ? look.size() == 1 && SameLook(Seen(look.front()), seenTarget_)
                     : SameLook(look, target_);
    }

    void Read(int row, std::vector<std::uint8_t>& like) const {
        ReadLikeness(row, like);
        if (const auto runs = painted_.find(row); runs != painted_.end()) {
            for (const auto& [left, right] : runs->second)
                std::fill(like.begin() + left, like.begin() + right + 1, 0);
        }
    }

    void ReadLikeness(int row, std::vector<std::uint8_t>& like) const {
        like.assign(static_cast<std::size_t>(width_), blankLike_ ? 1 : 0);
        const CanvasRow& cells = canvas_.Row(row);
        const int shown = std::min(cells.Columns(), width_);
        if (cells.AllLone()) {
            const std::span<const Cell> all = cells.Cells();
            // Copies of a cell take its flag.
            for (std::size_t at = 0; at < static_cast<std::size_t>(shown);) {
                const std::size_t copies =
                    CopiesOf(all.subspan(at, static_cast<std::size_t>(shown) - at));
                std::memset(like.data() + at, Like(all.subspan(at, 1)) ? 1 : 0, copies);
                at += copies;
            }
            return;
        }
        for (int column = 0; column < shown;) {
            const CanvasRow::Place place = cells.PlaceAt(column);
            const std::span<const Cell> look =
                cells.Cells().subspan(place.first, place.end - place.first);
            const int own = lead_ ? column : column + 1;
            like[static_cast<std::size_t>(column)] = 0;
            if (place.span == 2 && column + 1 < width_)
                like[static_cast<std::size_t>(column) + 1] = 0;
            // Cells that look as the seed's have its characters and bytes: none is broken.
            if (place.span == span_ && own < width_ && Like(look))
                like[static_cast<std::size_t>(own)] = 1;
            column += place.span;
        }
    }

    const Canvas& canvas_;
    std::vector<Cell> target_;
    int span_;
    bool lead_;
    int width_;
    bool blankLike_ = false;
    bool lone_ = false;
    Cell seenTarget_;
    std::vector<std::vector<std::uint8_t>> rows_;
    std::unordered_map<int, std::vector<std::pair<int, int>>> painted_;
};

// The first column in [from, end) whose flag is set (or clear), else `end`: eight flags at a
// time, as a fill's rows are mostly long runs of one or the other.
int NextFlag(const std::uint8_t* flags, int from, int end, bool set) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    for (; from + 8 <= end; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, flags + from, sizeof word);
        const bool found = set ? word != 0 : ((word - ones) & ~word & (ones << 7)) != 0;
        if (found)
            break;
    }
    while (from < end && (flags[from] != 0) != set)
        ++from;
    return from;
}

} // namespace

Refusal FloodFill(Canvas& canvas, CanvasPoint seed, const Paint& paint) {
    if (!Cells(canvas).Contains(seed))
        return Refusal::None;
    const Canvas::ColumnCells seedLook = canvas.Look(seed);
    if (!seedLook.editable)
        return Refusal::BrokenCell;
    Likeness likeness(canvas, seedLook, seed.column);
    const Canvas::Batch batch(canvas);
    // A painted cell no longer looks like the seed did, so no cell is painted twice; a paint
    // that changes nothing would never end, and has nothing to do.
    if (const Refusal refusal = canvas.Put(seed, paint); refusal != Refusal::None)
        return refusal;
    if (likeness.Row(seed.row)[seed.column] != 0)
        return Refusal::None;
    const int width = likeness.Width();
    // Cells of their own painted where they stand leave the rest of their row as it was, and
    // a painted cell no longer looks like the seed: the row need not be read again.
    const bool inPlace = seedLook.span == 1 && seedLook.cells.size() == 1 &&
                         !IsFlagLetter(seedLook.cells.front().character) &&
                         canvas.PaintsInPlace(paint);
    // Runs of cells along a row, each filled whole, seeding the rows above and below.
    std::vector<CanvasPoint> pending{seed};
    bool first = true;
    while (!pending.empty()) {
        const CanvasPoint at = pending.back();
        pending.pop_back();
        const std::uint8_t* like = likeness.Row(at.row);
        if (!first && like[at.column] == 0)
            continue;
        first = false;
        int left = at.column;
        while (left > 0 && like[left - 1] != 0)
            --left;
        const int right = NextFlag(like, at.column + 1, width, false) - 1;
        const bool withinLine = right < canvas.Row(at.row).Columns();
        canvas.PutRun(at.row, left, right, paint);
        if (inPlace && withinLine)
            likeness.Painted(at.row, left, right);
        else
            likeness.Forget(at.row, left, right);
        for (const int row : {at.row - 1, at.row + 1}) {
            if (row < 0 || row >= canvas.Height())
                continue;
            const std::uint8_t* next = likeness.Row(row);
            // A point in each run of cells like the seed's along the painted run.
            for (int column = NextFlag(next, left, right + 1, true); column <= right;
                 column = NextFlag(next, NextFlag(next, column, right + 1, false), right + 1, true))
                pending.push_back({row, column});
        }
    }
    return Refusal::None;
}
