#pragma once

#include "model/PopupDocument.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int PopupLineCapacity = 101;

// The working lines: the 101 of a popup, or every line of a piece of art, whose empty lines are
// rows of their own rather than its end. Art runs to millions of lines, so the lines are kept end
// to end in blocks with the end of each: a line costs its bytes and about five more, a change to
// one moves the bytes of its block alone, and the empty lines after the last that holds anything
// cost nothing.
class PopupLineArray {
public:
    DocumentKind kind = DocumentKind::Popup;

    std::size_t size() const { return count_; }
    // Line `index`, empty past the end; the view lasts until the next change to the lines.
    std::string_view operator[](std::size_t index) const {
        const std::size_t block = index / BlockLines;
        return block < blocks_.size() ? blocks_[block].Line(index % BlockLines)
                                      : std::string_view();
    }
    // Replaces line `index`, which must exist, with text that is no view of these lines.
    void Set(std::size_t index, std::string_view text);
    // The `removed` lines from `at` on give way to `inserted` empty ones; the lines after them
    // move.
    void Splice(std::size_t at, std::size_t removed, std::size_t inserted);
    // One line more, at the end.
    void Append(std::string_view text);
    // The lines from `index` on become empty; the number of lines stays.
    void ClearFrom(std::size_t index);
    // That many lines: those past it are dropped, new ones are empty.
    void Resize(std::size_t count);

    // Empty lines of the kind's size for the document, ready to be filled.
    void StartFor(const PopupDocument& document, DocumentKind as);
    // Whether line `index` is the last one shown: for a popup the next is empty or past the 101.
    bool EndsAfter(std::size_t index) const;

private:
    static constexpr std::size_t BlockLines = 32;
    struct Block {
        std::string bytes;
        // Where each line ends in `bytes`; a line not written ends where the one before it does.
        std::array<std::uint32_t, BlockLines> ends{};

        std::size_t Start(std::size_t line) const { return line == 0 ? 0 : ends[line - 1]; }
        std::string_view Line(std::size_t line) const {
            return {bytes.data() + Start(line), ends[line] - Start(line)};
        }
    };

    // Up to the last block written to.
    std::vector<Block> blocks_;
    std::size_t count_ = PopupLineCapacity;
};

// The working and snapshot lines that carry a popup between commands.
struct PopupArrays {
    PopupLineArray PopupLines;
    PopupLineArray ExportLines;
    // Index of the last piece the popup file reader stored.
    std::int32_t ExportLineCount = 0;

    void ClearPopupLines();
};

// ExportLines[i] = line i of the document: the 101 lines of a popup, or every line of art.
void SnapshotEditorLines(const PopupDocument& document, PopupArrays& arrays,
                         DocumentKind as = DocumentKind::Popup);

// The lines a piece of art holds: every line of the document but the empty one after its last
// line break, which ends the last line rather than starting another.
int ArtLineCount(const PopupDocument& document);

// A popup is line 0 and the lines after it up to the first empty one: the index of its last line.
// Art's last line is its last.
int LastPopupLine(const PopupLineArray& lines);
