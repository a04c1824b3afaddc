#pragma once

#include "model/PopupDocument.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int PopupLineCapacity = 101;
using PopupLineArray = std::array<std::string, PopupLineCapacity>;

// The working and snapshot lines that carry a popup between commands.
struct PopupArrays {
    PopupLineArray PopupLines;
    PopupLineArray ExportLines;
    // Index of the last piece the popup file reader stored.
    std::int32_t ExportLineCount = 0;

    void ClearPopupLines();
};

// ExportLines[i] = line i of the document, for i = 0..100.
void SnapshotEditorLines(const PopupDocument& document, PopupArrays& arrays);

// A popup is line 0 and the lines after it up to the first empty one: the index of its last line.
int LastPopupLine(const PopupLineArray& lines);
