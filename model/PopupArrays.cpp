#include "model/PopupArrays.h"

void PopupArrays::ClearPopupLines() {
    for (auto& line : PopupLines)
        line.clear();
}

void SnapshotEditorLines(const PopupDocument& document, PopupArrays& arrays) {
    for (int i = 0; i < PopupLineCapacity; ++i)
        arrays.ExportLines[static_cast<std::size_t>(i)] = document.GetLine(i);
}

int LastPopupLine(const PopupLineArray& lines) {
    int last = 0;
    while (last + 1 < PopupLineCapacity && !lines[static_cast<std::size_t>(last + 1)].empty())
        ++last;
    return last;
}
