#pragma once

#include "model/PopupDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int PopupLineCapacity = 101;

// The working lines: the 101 of a popup, or every line of a piece of art, whose empty lines are
// rows of their own rather than its end.
class PopupLineArray : public std::vector<std::string> {
public:
    PopupLineArray()
        : std::vector<std::string>(PopupLineCapacity) {}

    DocumentKind kind = DocumentKind::Popup;

    // Empty lines of the kind's size for the document, ready to be filled.
    void StartFor(const PopupDocument& document, DocumentKind as);
    // Whether line `index` is the last one shown: for a popup the next is empty or past the 101.
    bool EndsAfter(std::size_t index) const;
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
