#include "draw/Canvas.h"

#include "model/Palette.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Rows kept read; the least used half goes when there are more. A row read again costs one line.
constexpr std::size_t KeptRows = 4096;
constexpr std::size_t KeptLineLength = 65536;

} // namespace

Canvas::Canvas(EditControl& control, PreviewRules rules)
    : control_(control)
    , rules_(rules)
    , encoding_(control.Encoding())
    , decoder_(rules, control.Encoding())
    , encoder_(rules)
    , blank_(BlankCell(rules)) {}

void Canvas::SetRules(PreviewRules rules) {
    Flush();
    rules_ = rules;
    encoder_ = CellEncoder(rules);
    blank_ = BlankCell(rules);
    reader_.Forget();
}

int Canvas::Width() const {
    Follow();
    return std::max(UserWidth(), longest_);
}

void Canvas::SetWidth(int columns) {
    const EditorText& text = control_.Text();
    const std::uint64_t last = text.LastStep();
    // The width of this step is replaced, and those of steps gone from the history never come
    // back: a step not done that is older than the last one done is not there to redo.
    std::erase_if(widths_, [&](const WidthMark& mark) {
        return mark.step == last || (mark.step < last && !text.StepDone(mark.step));
    });
    widths_.push_back({last, std::max(columns, 0)});
}

int Canvas::UserWidth() const {
    const EditorText& text = control_.Text();
    const WidthMark* holding = nullptr;
    for (const WidthMark& mark : widths_) {
        if (text.StepDone(mark.step) && (holding == nullptr || mark.step >= holding->step))
            holding = &mark;
    }
    return holding != nullptr ? holding->columns : 0;
}

std::size_t Canvas::Unread() const {
    const EditorText& text = control_.Text();
    const auto bytes = [&text](int first, int end) {
        std::size_t sum = 0;
        for (int line = first; line < end; ++line)
            sum += text.Line(line).size();
        return sum;
    };
    if (encoding_ != control_.Encoding())
        return bytes(0, text.LineCount());
    if (writing_ || reader_.Current(text))
        return 0;
    const auto edits = reader_.Since(text);
    if (!edits)
        return bytes(0, text.LineCount());
    // Lines an edit put in may have gone since: they count as far as they still stand.
    std::size_t sum = 0;
    for (const EditorText::LineEdit& edit : *edits)
        sum += bytes(std::min(edit.line, text.LineCount()),
                     std::min(edit.line + edit.inserted, text.LineCount()));
    return sum;
}

void Canvas::Read(WorkProgress& progress) const {
    Follow(&progress);
}

void Canvas::Follow(WorkProgress* progress) const {
    const EditorText& text = control_.Text();
    if (encoding_ != control_.Encoding()) {
        ReadAll(progress);
        return;
    }
    if (reader_.Current(text))
        return;
    const auto edits = reader_.Since(text);
    if (!edits) {
        ReadAll(progress);
        return;
    }
    int first = text.LineCount();
    for (const EditorText::LineEdit& edit : *edits) {
        TakeEdit(edit);
        first = std::min(first, edit.line);
    }
    // Lines are measured as they are now, after every edit.
    for (int row = first; row < Height(); ++row) {
        int& columns = columns_[static_cast<std::size_t>(row)];
        if (columns < 0) {
            columns = MeasureRow(row);
            longest_ = std::max(longest_, columns);
        }
    }
    reader_.Caught(text);
}

void Canvas::ReadAll(WorkProgress* progress) const {
    // Stopped half way, the reading starts over when next asked.
    reader_.Forget();
    encoding_ = control_.Encoding();
    decoder_ = CellDecoder(rules_, encoding_);
    ForgetRows();
    columns_.assign(static_cast<std::size_t>(Height()), 0);
    longest_ = 0;
    const long long total = progress != nullptr ? static_cast<long long>(Unread()) : 0;
    long long done = 0;
    for (int row = 0; row < Height(); ++row) {
        StepOf(progress, done, total);
        columns_[static_cast<std::size_t>(row)] = MeasureRow(row);
        longest_ = std::max(longest_, columns_[static_cast<std::size_t>(row)]);
        done += static_cast<long long>(control_.Text().Line(row).size());
    }
    reader_.Caught(control_.Text());
}

void Canvas::TakeEdit(const EditorText::LineEdit& edit) const {
    const int gone = edit.line + edit.removed;
    const int shift = edit.inserted - edit.removed;
    std::unordered_map<int, CachedRow> kept;
    for (auto& [row, cached] : rows_) {
        if (row < edit.line)
            kept.emplace(row, std::move(cached));
        else if (row >= gone)
            kept.emplace(row + shift, std::move(cached));
    }
    ForgetRows();
    rows_ = std::move(kept);

    const auto begin = columns_.begin() + edit.line;
    const bool longestGone =
        std::find(begin, begin + edit.removed, longest_) != begin + edit.removed;
    columns_.erase(begin, begin + edit.removed);
    columns_.insert(columns_.begin() + edit.line, static_cast<std::size_t>(edit.inserted), -1);
    if (longestGone)
        RemeasureLongest();
}

void Canvas::RemeasureLongest() const {
    longest_ = 0;
    for (const int columns : columns_)
        longest_ = std::max(longest_, columns);
}

int Canvas::MeasureRow(int row) const {
    // A long line is kept as read, so that the first look at it does not read it again.
    if (control_.Text().Line(row).size() >= KeptLineLength)
        return RowAt(row).Columns();
    decoder_.Decode(control_.Text().Line(row), scratchCells_);
    return CountColumns(scratchCells_, encoding_, scratchText_);
}

void Canvas::ForgetRows() const {
    rows_.clear();
    lastIndex_ = -1;
    last_ = nullptr;
}

CanvasRow& Canvas::RowAt(int row) const {
    if (row == lastIndex_) {
        last_->used = ++uses_;
        return last_->row;
    }
    auto found = rows_.find(row);
    if (found == rows_.end()) {
        if (rows_.size() >= KeptRows)
            ForgetLeastUsed();
        std::vector<Cell> cells;
        decoder_.Decode(control_.Text().Line(row), cells);
        found = rows_.emplace(row, CachedRow{CanvasRow(std::move(cells), encoding_), 0}).first;
    }
    lastIndex_ = row;
    last_ = &found->second;
    last_->used = ++uses_;
    return last_->row;
}

void Canvas::ForgetLeastUsed() const {
    // Rows changed and not yet written back stay; of the others, the least used half goes.
    const std::unordered_set<int> dirty(dirty_.begin(), dirty_.end());
    std::vector<std::uint64_t> uses;
    for (const auto& [index, cached] : rows_) {
        if (!dirty.contains(index))
            uses.push_back(cached.used);
    }
    if (uses.empty())
        return;
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    std::erase_if(rows_, [&](const auto& entry) {
        return entry.second.used <= *middle && !dirty.contains(entry.first);
    });
    lastIndex_ = -1;
    last_ = nullptr;
}

Canvas::ColumnCells Canvas::LookIn(const CanvasRow& row, int column) const {
    if (column >= row.Columns())
        return {std::span<const Cell>(&blank_, 1), column, 1, true};
    const CanvasRow::Place place = row.PlaceAt(column);
    return {row.Cells().subspan(place.first, place.end - place.first), place.column, place.span,
            row.Editable(place)};
}

Canvas::ColumnCells Canvas::Look(CanvasPoint at) const {
    Follow();
    if (at.row < 0 || at.row >= Height() || at.column < 0)
        return {std::span<const Cell>(&blank_, 1), std::max(at.column, 0), 1, true};
    return LookIn(RowAt(at.row), at.column);
}

ColumnCell Canvas::At(CanvasPoint at) const {
    const ColumnCells look = Look(at);
    ColumnCell shown;
    shown.look = look.cells.front();
    for (const Cell& cell : look.cells)
        shown.characters += cell.character;
    shown.span = look.span == 1 ? 1 : look.column == at.column ? 2 : 0;
    shown.editable = look.editable;
    shown.pastLine = look.cells.data() == &blank_;
    return shown;
}

const CanvasRow& Canvas::Row(int row) const {
    Follow();
    return RowAt(row);
}

template <typename Change> Refusal Canvas::ChangeAt(CanvasPoint at, Change&& change) {
    Follow();
    FlushIfMany();
    if (at.row < 0 || at.row >= Height() || at.column < 0)
        return Refusal::None;
    return ChangeIn(RowAt(at.row), at, change);
}

template <typename Change>
Refusal Canvas::ChangeIn(CanvasRow& row, CanvasPoint at, Change&& change) {
    const ColumnCells old = LookIn(row, at.column);
    if (!old.editable)
        return Refusal::BrokenCell;
    std::vector<Cell>& cells = placeCells_;
    cells.clear();
    int column = at.column;
    int span = 1;
    if (const Refusal refusal = change(old, cells, column, span); refusal != Refusal::None)
        return refusal;
    if (column == old.column && span == old.span && SameLook(cells, old.cells))
        return Refusal::None;
    row.Put(column, cells, span, blank_);
    Touched(at.row);
    if (batches_ == 0)
        Flush();
    return Refusal::None;
}

namespace {

// Rows a fill made alike are mostly copies of the same cells, byte for byte: quicker to compare
// as they are.
bool SameRowLook(std::span<const Cell> a, std::span<const Cell> b) {
    if (a.size() == b.size() && !a.empty() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0)
        return true;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Cell& x, const Cell& y) {
        return SameCell(x, y) || SameLook(x, y);
    });
}

// Paints a cell where it stands: the character of `shape` when the paint sets one, and the
// colours and styles the paint sets. Field by field, as fills paint each cell of a row so.
void PaintIn(const Paint& paint, const Cell& shape, Cell& cell) {
    if (paint.Sets(Paint::Character)) {
        cell.character = shape.character;
        cell.bytes = shape.bytes;
        cell.size = shape.size;
    }
    if (paint.Sets(Paint::Styles))
        cell.styles = paint.styles;
    if (paint.Sets(Paint::Fore))
        cell.fore = paint.fore;
    if (paint.Sets(Paint::Back))
        cell.back = paint.back;
}

} // namespace

Refusal Canvas::Painted(const Paint& paint, const ColumnCells& old, std::vector<Cell>& cells,
                        int& column, int& span) const {
    if (!paint.Sets(Paint::Character)) {
        for (const Cell& cell : old.cells)
            PaintIn(paint, cell, cells.emplace_back(cell));
        column = old.column;
        span = old.span;
        return Refusal::None;
    }
    const MadeCell made = DrawnCell(paint.character, encoding_);
    PaintIn(paint, made.cell, cells.emplace_back(old.cells.front()));
    span = ColumnsOf(paint.character, encoding_);
    return made.refusal;
}

Refusal Canvas::Put(CanvasPoint at, const Paint& paint) {
    if (const Refusal refusal = Palette().Check(paint); refusal != Refusal::None)
        return refusal;
    return ChangeAt(at, [&](const ColumnCells& old, std::vector<Cell>& cells, int& column,
                            int& span) { return Painted(paint, old, cells, column, span); });
}

bool Canvas::PaintsInPlace(const Paint& paint) const {
    return !paint.Sets(Paint::Character) ||
           (CanDraw(paint.character, encoding_) == Refusal::None &&
            ColumnsOf(paint.character, encoding_) == 1 && !IsFlagLetter(paint.character));
}

Refusal Canvas::PutRun(int row, int left, int right, const Paint& paint) {
    if (const Refusal refusal = Palette().Check(paint); refusal != Refusal::None)
        return refusal;
    Follow();
    if (row < 0 || row >= Height())
        return Refusal::None;
    const Batch batch(*this);
    FlushIfMany();
    CanvasRow& cells = RowAt(row);
    const bool inPlace = PaintsInPlace(paint);
    const Cell drawn = DrawnCell(paint.character, encoding_).cell;
    bool broken = false;
    bool changed = false;
    for (int column = std::max(left, 0); column <= right;) {
        const std::span<Cell> lone = inPlace ? cells.LoneRun(column, right + 1) : std::span<Cell>();
        if (!lone.empty()) {
            // Copies of one cell come out as copies of it painted: a fill's rows are long runs.
            const std::size_t copies = CopiesOf(lone);
            column += static_cast<int>(copies);
            if (IsBrokenCell(lone.front())) {
                broken = true;
                continue;
            }
            const Cell before = lone.front();
            PaintIn(paint, drawn, lone.front());
            if (SameLook(lone.front(), before)) {
                lone.front() = before;
                continue;
            }
            std::fill(lone.begin() + 1, lone.begin() + static_cast<std::ptrdiff_t>(copies),
                      lone.front());
            if (!changed) {
                changed = true;
                Touched(row);
            }
            continue;
        }
        const Refusal refusal =
            ChangeIn(cells, {row, column},
                     [&](const ColumnCells& old, std::vector<Cell>& put, int& at, int& span) {
                         return Painted(paint, old, put, at, span);
                     });
        ++column;
        if (refusal == Refusal::BrokenCell)
            broken = true;
        else if (refusal != Refusal::None)
            return refusal;
    }
    return broken ? Refusal::BrokenCell : Refusal::None;
}

Refusal Canvas::PutCells(CanvasPoint at, std::span<const Cell> cells, int span) {
    if (cells.empty())
        return Refusal::NotDrawable;
    for (const Cell& cell : cells) {
        // A broken byte copied elsewhere would be a second broken byte, the cell there lost.
        if (IsBrokenCell(cell))
            return Refusal::BrokenCell;
        if (const Refusal refusal =
                Palette().Check(Pencil(U' ', cell.fore, cell.back, cell.styles));
            refusal != Refusal::None)
            return refusal;
    }
    // The marks that follow the first character join it; the first must stand in a cell.
    if (const Refusal refusal = CanDraw(cells.front().character, Encoding());
        refusal != Refusal::None)
        return refusal;
    return ChangeAt(at, [&](const ColumnCells&, std::vector<Cell>& put, int&, int& putSpan) {
        put.assign(cells.begin(), cells.end());
        putSpan = span;
        return Refusal::None;
    });
}

std::vector<Cell> Canvas::CellsAt(CanvasPoint at) const {
    const ColumnCells look = Look(at);
    return {look.cells.begin(), look.cells.end()};
}

void Canvas::Touched(int row) {
    if (dirty_.empty() || dirty_.back() != row)
        dirty_.push_back(row);
}

bool Canvas::JoinsStroke() const {
    return inStroke_ && (continues_ || control_.Text().Revision() != strokeStart_);
}

void Canvas::Flush() {
    if (dirty_.empty())
        return;
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    std::vector<EditControl::TextEdit> edits;
    edits.reserve(dirty_.size());
    bool shrank = false;
    // Fills and clears leave many rows alike: a row like the one before it takes its text.
    const CanvasRow* previous = nullptr;
    for (const int index : dirty_) {
        const CanvasRow& row = RowAt(index);
        EditControl::TextEdit& edit = edits.emplace_back();
        edit.from = {index, 0};
        edit.to = {index, static_cast<int>(control_.Text().Line(index).size())};
        if (previous != nullptr && SameRowLook(row.Cells(), previous->Cells()))
            edit.bytes = edits[edits.size() - 2].bytes;
        else
            encoder_.Encode(row.Cells(), edit.bytes);
        previous = &row;
        int& columns = columns_[static_cast<std::size_t>(index)];
        shrank = shrank || (columns == longest_ && row.Columns() < columns);
        columns = row.Columns();
        longest_ = std::max(longest_, columns);
    }
    dirty_.clear();
    if (shrank)
        RemeasureLongest();
    writing_ = true;
    control_.Apply(edits, JoinsStroke());
    writing_ = false;
    // The rows kept are the ones just written: nothing to read again.
    reader_.Caught(control_.Text());
}

void Canvas::FlushIfMany() {
    // Written back in parts, so that a long document is never all held in cells and rows not
    // changed can still make room. Batches run inside a stroke, so the parts stay one undo step.
    if (dirty_.size() >= KeptRows / 2)
        Flush();
}

void Canvas::Rewrite(std::span<const EditControl::TextEdit> edits) {
    Flush();
    Follow();
    control_.Apply(edits, JoinsStroke());
}

void Canvas::ChangeRows(const std::function<void(CanvasRow&)>& change) {
    const Step step(*this);
    Follow();
    for (int index = 0; index < Height(); ++index) {
        CanvasRow& row = RowAt(index);
        const int before = row.Columns();
        change(row);
        if (row.Columns() != before)
            dirty_.push_back(index);
        FlushIfMany();
    }
    Flush();
}

Canvas::Step::Step(Canvas& canvas, bool continues)
    : canvas_(canvas)
    , began_(!canvas.InStroke()) {
    if (began_)
        canvas_.BeginStroke(continues);
}

Canvas::Step::~Step() {
    if (began_)
        canvas_.EndStroke();
}

void Canvas::BeginStroke(bool continues) {
    Flush();
    Follow();
    inStroke_ = true;
    // A save ends the step before it, so that undo comes back to the saved text.
    continues_ = continues && !control_.Text().AtSaved();
    strokeStart_ = control_.Text().Revision();
}

void Canvas::EndStroke() {
    Flush();
    inStroke_ = false;
}

Canvas::Batch::Batch(Canvas& canvas)
    : canvas_(canvas)
    , step_(canvas) {
    ++canvas_.batches_;
}

Canvas::Batch::~Batch() {
    if (--canvas_.batches_ == 0)
        canvas_.Flush();
}
