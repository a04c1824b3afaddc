/*
 * Recounts from the grid how many cells use each attribute slot and compares that with the stored
 * reference counts. It only reads the screen, so it can run between any two steps.
 */
#pragma once

#include "console/ColorScreen.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Aborts unless the cursor and ring are in range and every cell names a live attribute whose
// count matches the cells that use it.
inline void CheckConsoleInvariants(const ColorScreen& screen) {
    const auto check = [](bool condition) {
        if (!condition)
            std::abort();
    };
    check(screen.CursorCol() >= 0 && screen.CursorCol() < screen.Cols());
    check(screen.CursorRow() >= 0 && screen.CursorRow() < screen.Rows());
    check(screen.RingTop() >= 0 && screen.RingTop() < screen.Rows());
    const TAttrManager& attrs = screen.Attrs();
    std::vector<std::int64_t> counted(static_cast<std::size_t>(attrs.SlotCount()));
    for (int r = 0; r < screen.Rows(); ++r) {
        for (int c = 0; c < screen.Cols(); ++c) {
            const std::int32_t a = screen.AttrCellAt(c, r);
            // This must come before the count below, which uses the cell's value as an index.
            check(a >= 0 && a < attrs.SlotCount() && attrs.GetAttr(a) != nullptr);
            ++counted[static_cast<std::size_t>(a)];
        }
    }
    std::int64_t total = 0;
    for (int slot = 0; slot < attrs.SlotCount(); ++slot) {
        if (const TAttr* attr = attrs.GetAttr(slot)) {
            // A live attribute that no cell uses must have a count of 0; empty slots are skipped,
            // as no cell may name one.
            check(attr->RefCount == counted[static_cast<std::size_t>(slot)]);
            total += attr->RefCount;
        }
    }
    check(total == static_cast<std::int64_t>(screen.Cols()) * screen.Rows());
}
