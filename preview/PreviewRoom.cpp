/*
 * Estimates from above how many rows text can take, so that a line can be refused before it is
 * drawn. The estimates may be too high, and a column count below 1 is treated as 1.
 */
#include "preview/PreviewRoom.h"

#include "model/LinesLeftOut.h"

#include <algorithm>

long long CellsAtMost(std::string_view line) {
    return std::count_if(line.begin(), line.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

long long RowsAtMost(std::string_view line, int prefix, int cols) {
    const auto feeds = std::count(line.begin(), line.end(), '\n');
    // A prefix of 10 and 150 characters at 80 columns give 160 / 80 + 1 = 3 rows.
    return (prefix + CellsAtMost(line)) / std::max(cols, 1) + 1 + feeds;
}

bool RowsFewerThan(std::string_view line, int prefix, int cols, long long rows) {
    const auto bytes = static_cast<long long>(line.size());
    // Needs only the length, so short lines are accepted without a pass over their bytes.
    if ((prefix + bytes) / std::max(cols, 1) + 1 + bytes < rows)
        return true;
    return RowsAtMost(line, prefix, cols) < rows;
}

long long RowsAtMost(const PopupLineArray& lines, int prefix, int cols) {
    // Starts at 1 for the row the cursor ends on.
    long long rows = 1;
    for (int i = 0; i <= LastPopupLine(lines); ++i)
        rows += RowsAtMost(lines[static_cast<std::size_t>(i)], prefix, cols);
    return rows;
}

int RowLimit(int cols) {
    return static_cast<int>(std::max(PreviewCellLimit / std::max(cols, 1), 1LL));
}

std::string LinesBeyondTheLimit(int shown, int total, long long cellLimit) {
    return (shown == 0 ? "none of its " + LinesText(total)
                       : "only the first " + Grouped(shown) + " of " + LinesText(total)) +
           ": the rest would take more than the " + Grouped(cellLimit) +
           " character cells a preview holds";
}
