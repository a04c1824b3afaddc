/*
 * Shrinks one line of cells in place until its encoded text fits a byte limit. The losses come in
 * stages: first the cells whose characters alone overflow, then palette colours merged pair by
 * pair, then single cells from the end. Each change is followed by a fresh encoding, so the text
 * and the cells agree whenever the function returns.
 */
#include "ansi/LineFit.h"

#include "cells/CellEncoder.h"
#include "cells/NearestColour.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using Counts = std::array<int, 256>;

// How many cells show each index, as text colour or background.
Counts ShownIndexes(const std::vector<Cell>& cells) {
    // A colour hidden in every cell keeps a count of zero and so takes no part in merging.
    Counts counts{};
    for (const Cell& cell : cells) {
        if (IsIndexed(cell.fore) && ShowsFore(cell))
            ++counts[static_cast<std::size_t>(IndexOf(cell.fore))];
        if (IsIndexed(cell.back) && ShowsBack(cell))
            ++counts[static_cast<std::size_t>(IndexOf(cell.back))];
    }
    return counts;
}

// Merges the two closest of the indexes the line shows into the one more cells show; false when
// it shows fewer than two.
bool MergeClosest(std::vector<Cell>& cells, PreviewRules rules) {
    const Counts counts = ShownIndexes(cells);
    std::vector<int> shown;
    std::vector<OkLab> labs;
    for (int index = 0; index < static_cast<int>(counts.size()); ++index) {
        if (counts[static_cast<std::size_t>(index)] > 0) {
            shown.push_back(index);
            labs.push_back(ToOkLab(ColorValueOf(IndexedColor(index), rules)));
        }
    }
    if (shown.size() < 2)
        return false;
    float best = std::numeric_limits<float>::max();
    std::size_t a = 0, b = 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const float distance = DistanceSquared(labs[i], labs[j]);
            if (distance < best) {
                best = distance;
                a = i;
                b = j;
            }
        }
    }
    // On a tie the lower index stays, since a stands before b in the list.
    const bool keepA =
        counts[static_cast<std::size_t>(shown[a])] >= counts[static_cast<std::size_t>(shown[b])];
    const CellColor from = IndexedColor(shown[keepA ? b : a]);
    const CellColor to = IndexedColor(shown[keepA ? a : b]);
    // Hidden uses are replaced too, so the index is gone from the line. No new index comes in,
    // which is why the merging loop in FitLine must end.
    for (Cell& cell : cells) {
        cell.fore = cell.fore == from ? to : cell.fore;
        cell.back = cell.back == from ? to : cell.back;
    }
    return true;
}

} // namespace

LineFitCost FitLine(std::vector<Cell>& cells, PreviewRules rules, int room, std::string& text) {
    CellEncoder encoder(rules);
    encoder.Encode(cells, text);
    LineFitCost cost;
    // A negative room counts as zero before it becomes unsigned.
    const auto limit = static_cast<std::size_t>(std::max(room, 0));
    if (text.size() <= limit)
        return cost;
    // Characters that take more than the room go whatever the colours.
    std::size_t characters = 0;
    std::size_t kept = 0;
    // With a room of 10 and cells of 3 bytes, three are kept, as a fourth would make 12.
    while (kept < cells.size() && characters + cells[kept].size <= limit)
        characters += cells[kept++].size;
    cost.cellsCut = static_cast<int>(cells.size() - kept);
    cells.resize(kept);
    encoder.Encode(cells, text);
    while (text.size() > limit && MergeClosest(cells, rules)) {
        ++cost.coloursMerged;
        encoder.Encode(cells, text);
    }
    while (text.size() > limit && !cells.empty()) {
        cells.pop_back();
        ++cost.cellsCut;
        encoder.Encode(cells, text);
    }
    return cost;
}
