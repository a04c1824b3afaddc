#include "model/PopupArrays.h"

#include <algorithm>

void PopupArrays::ClearPopupLines() {
    PopupLines = PopupLineArray();
}

void SnapshotEditorLines(const PopupDocument& document, PopupArrays& arrays, DocumentKind as) {
    arrays.ExportLines.StartFor(document, as);
    for (std::size_t i = 0; i < arrays.ExportLines.size(); ++i)
        arrays.ExportLines[i] = document.GetLine(static_cast<int>(i));
}

int ArtLineCount(const PopupDocument& document) {
    const int count = document.LineCount();
    return count > 1 && document.GetLine(count - 1).empty() ? count - 1 : std::max(count, 1);
}

void PopupLineArray::StartFor(const PopupDocument& document, DocumentKind as) {
    kind = as;
    assign(static_cast<std::size_t>(kind == DocumentKind::Art ? ArtLineCount(document)
                                                              : PopupLineCapacity),
           std::string());
}

bool PopupLineArray::EndsAfter(std::size_t index) const {
    const std::size_t next = index + 1;
    return next >= size() || (kind == DocumentKind::Popup && (*this)[next].empty());
}

int LastPopupLine(const PopupLineArray& lines) {
    if (lines.kind == DocumentKind::Art)
        return static_cast<int>(lines.size()) - 1;
    std::size_t last = 0;
    while (!lines.EndsAfter(last))
        ++last;
    return static_cast<int>(last);
}
