/*
 * Stores lines in blocks of BlockLines, each holding one run of bytes and the offset at which each
 * line ends. The line count is kept apart from the blocks, so lines past the last block are empty
 * and take no room. SnapshotEditorLines sets kind and size with StartFor, then copies the document
 * line by line; EndsAfter and LastPopupLine read the result by its kind.
 */
#include "model/PopupArrays.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

void PopupArrays::ClearPopupLines() {
    PopupLines = PopupLineArray();
}

void SnapshotEditorLines(const PopupDocument& document, PopupArrays& arrays, DocumentKind as) {
    arrays.ExportLines.StartFor(document, as);
    for (std::size_t i = 0; i < arrays.ExportLines.size(); ++i)
        arrays.ExportLines.Set(i, document.GetLine(static_cast<int>(i)));
}

// The lines "a", "b", "" count as 2, a single empty line as 1.
int ArtLineCount(const PopupDocument& document) {
    const int count = document.LineCount();
    return count > 1 && document.GetLine(count - 1).empty() ? count - 1 : std::max(count, 1);
}

void PopupLineArray::Set(std::size_t index, std::string_view text) {
    const std::size_t block = index / BlockLines;
    if (block >= blocks_.size()) {
        // Empty lines after the last written one take no room.
        if (text.empty())
            return;
        // Lines are mostly written in order: the block before is done, and gives back the room
        // its growth left over.
        if (!blocks_.empty())
            blocks_.back().bytes.shrink_to_fit();
        blocks_.resize(block + 1);
    }
    Block& into = blocks_[block];
    const std::size_t line = index % BlockLines;
    const std::size_t start = into.Start(line);
    const std::size_t length = into.ends[line] - start;
    // Offsets are 32 bits to keep a line's cost small.
    if (into.bytes.size() - length + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error(
            "The document is too large: a few of its lines hold more than 4 GB.");
    into.bytes.replace(start, length, text);
    // Unsigned arithmetic wraps, so a shorter line moves the ends back as well.
    const auto shift = static_cast<std::uint32_t>(text.size() - length);
    // The line's own end and the later ends in the block move together: when a line goes from 5
    // bytes to 3, an end of 20 becomes 18.
    for (std::size_t i = line; i < BlockLines; ++i)
        into.ends[i] += shift;
}

void PopupLineArray::Splice(std::size_t at, std::size_t removed, std::size_t inserted) {
    // The lines after the removed ones are written again in their new places, from a copy.
    PopupLineArray after;
    const std::size_t from = at + removed;
    const std::size_t written = std::min(count_, blocks_.size() * BlockLines);
    if (from < written) {
        after.Resize(written - from);
        for (std::size_t i = from; i < written; ++i)
            after.Set(i - from, (*this)[i]);
    }
    ClearFrom(at);
    count_ = count_ - std::min(removed, count_ - at) + inserted;
    for (std::size_t i = 0; i < after.size(); ++i)
        Set(at + inserted + i, after[i]);
}

void PopupLineArray::Append(std::string_view text) {
    ++count_;
    Set(count_ - 1, text);
}

void PopupLineArray::ClearFrom(std::size_t index) {
    const std::size_t block = index / BlockLines;
    if (block >= blocks_.size())
        return;
    const std::size_t line = index % BlockLines;
    blocks_.resize(line == 0 ? block : block + 1);
    if (line == 0)
        return;
    Block& last = blocks_.back();
    const std::uint32_t start = last.ends[line - 1];
    last.bytes.resize(start);
    // These ends take the start, not 0, because Set adds its shift to every end from its line on.
    std::fill(last.ends.begin() + static_cast<std::ptrdiff_t>(line), last.ends.end(), start);
}

void PopupLineArray::Resize(std::size_t count) {
    ClearFrom(count);
    count_ = count;
}

void PopupLineArray::StartFor(const PopupDocument& document, DocumentKind as) {
    kind = as;
    // Resize clears only from the new count on, so older text before it would stay.
    ClearFrom(0);
    Resize(static_cast<std::size_t>(kind == DocumentKind::Art ? ArtLineCount(document)
                                                              : PopupLineCapacity));
}

bool PopupLineArray::EndsAfter(std::size_t index) const {
    const std::size_t next = index + 1;
    return next >= size() || (kind == DocumentKind::Popup && (*this)[next].empty());
}

int LastPopupLine(const PopupLineArray& lines) {
    if (lines.kind == DocumentKind::Art)
        return static_cast<int>(lines.size()) - 1;
    // An empty first line still gives 0. The loop stops at the array's size at the latest, where
    // EndsAfter turns true.
    std::size_t last = 0;
    while (!lines.EndsAfter(last))
        ++last;
    return static_cast<int>(last);
}
