/*
 * Finds the palette entry closest to a colour by measuring in OKLab. A colour has its channels
 * made linear, passes through a matrix, a cube root and a second matrix, and is compared by
 * squared distance with palette colours that the constructors converted once. The two private
 * lists run in parallel: a colour belongs to the index at the same position, so both must change
 * together.
 */
#include "cells/NearestColour.h"

#include "model/ModernPalette.h"

#include <cmath>
#include <limits>

namespace {

float Linear(int channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    // The matrices need linear light, not stored sRGB values: channel 128 is 0.502 as stored but
    // about 0.216 here.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

OkLab ToOkLab(ColorValue color) {
    // Björn Ottosson's matrices, from linear sRGB.
    const float r = Linear(static_cast<int>(color & 0xFF));
    // Red sits in the lowest byte, then green, then blue, so 0x0000FF is pure red.
    const float g = Linear(static_cast<int>((color >> 8) & 0xFF));
    const float b = Linear(static_cast<int>((color >> 16) & 0xFF));
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float DistanceSquared(const OkLab& x, const OkLab& y) {
    const float dL = x.L - y.L;
    const float da = x.a - y.a;
    const float db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

NearestColour::NearestColour(int count) {
    for (int i = 0; i < count && i < ModernColorCount; ++i)
        indexes_.push_back(i);
    for (const int index : indexes_)
        labs_.push_back(ToOkLab(ModernIndexToColor(index)));
}

NearestColour::NearestColour(std::span<const int> indexes)
    : indexes_(indexes.begin(), indexes.end()) {
    if (indexes_.empty())
        indexes_.push_back(0);
    for (const int index : indexes_)
        labs_.push_back(ToOkLab(ModernIndexToColor(index)));
}

int NearestColour::Index(ColorValue color) const {
    return Index(ToOkLab(color));
}

int NearestColour::Index(const OkLab& colour) const {
    float best = std::numeric_limits<float>::max();
    int found = indexes_.front();
    for (std::size_t i = 0; i < labs_.size(); ++i) {
        const float distance = DistanceSquared(colour, labs_[i]);
        // Strictly less, so of equally near colours the one listed first wins.
        if (distance < best) {
            best = distance;
            found = indexes_[i];
        }
    }
    return found;
}
