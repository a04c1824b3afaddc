/*
 * Stores the rows of an export so that repeated ones share their cells, and measures rows and
 * turns cells into text. Each row is an index into the distinct rows, whose reference counts
 * decide when a write needs a copy and when cells can be freed.
 */
#include "export/ExportGrid.h"

#include "model/ControlMark.h"
#include "model/Utf8.h"

#include <algorithm>

int ExportGrid::Columns() const {
    auto widest = static_cast<std::size_t>(std::max(width, 0));
    for (const auto& row : rows)
        widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

namespace {

// The distinct rows just before a new one that it is compared with: repeated rows mostly follow
// one another, or alternate with a few others.
constexpr std::size_t RowsComparedWith = 4;

} // namespace

// Copies a shared row before handing it out. If rows 3 and 4 share a distinct row, writing through
// row 4 gives it a new one and leaves row 3 unchanged. The reference returned may dangle after the
// next push_back, which can move the distinct rows.
ExportRows::Row& ExportRows::operator[](std::size_t i) {
    std::uint32_t& distinct = index_[i];
    if (refs_[distinct] > 1) {
        Row copy = distinct_[distinct];
        --refs_[distinct];
        cellsKept_ += static_cast<long long>(copy.size());
        distinct_.push_back(std::move(copy));
        refs_.push_back(1);
        distinct = static_cast<std::uint32_t>(distinct_.size() - 1);
    }
    return distinct_[distinct];
}

void ExportRows::push_back(Row row) {
    const std::size_t compared = std::min(distinct_.size(), RowsComparedWith);
    // Goes from the newest back: with six distinct rows it tries 5, 4, 3 and 2. With none the loop
    // doesn't start.
    for (std::size_t d = distinct_.size(); d-- > distinct_.size() - compared;) {
        if (distinct_[d] == row) {
            ++refs_[d];
            index_.push_back(static_cast<std::uint32_t>(d));
            return;
        }
    }
    cellsKept_ += static_cast<long long>(row.size());
    distinct_.push_back(std::move(row));
    refs_.push_back(1);
    index_.push_back(static_cast<std::uint32_t>(distinct_.size() - 1));
}

void ExportRows::resize(std::size_t rows) {
    while (index_.size() > rows) {
        Release(index_.back());
        index_.pop_back();
    }
    while (index_.size() < rows)
        push_back({});
}

void ExportRows::Release(std::uint32_t distinct) {
    // A distinct row may drop to zero references with others after it. It stays in place, since
    // index_ holds positions, until those after it are gone.
    --refs_[distinct];
    // Rows taken back from the end, as a rendering that stops at its limit does, free their cells.
    while (!refs_.empty() && refs_.back() == 0) {
        cellsKept_ -= static_cast<long long>(distinct_.back().size());
        distinct_.pop_back();
        refs_.pop_back();
    }
}

// Unwritten cells between written ones still count: written, unwritten, written, unwritten gives
// 3.
int WrittenLength(const ExportRows::Row& row) {
    auto length = static_cast<int>(row.size());
    while (length > 0 && !row[static_cast<std::size_t>(length - 1)].written)
        --length;
    return length;
}

void AppendShownUtf8(std::string& out, char32_t c) {
    if (controlmark::IsMarked(c))
        c = controlmark::Mark;
    else if (c < 0x20 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        c = utf8::Replacement;
    utf8::Append(out, c);
}

void AppendShownCell(std::string& out, const ExportCell& cell) {
    AppendShownUtf8(out, cell.character);
    for (const char32_t mark : cell.marks)
        AppendShownUtf8(out, mark);
}
