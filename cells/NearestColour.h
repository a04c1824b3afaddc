#pragma once

#include "model/Palette.h"

#include <span>
#include <vector>

// A colour in OKLab, where equal distances look like equal differences to the eye, so the nearest
// palette colour of a shade is the one a viewer would pick.
struct OkLab {
    float L = 0;
    float a = 0;
    float b = 0;
};
OkLab ToOkLab(ColorValue color);
float DistanceSquared(const OkLab& x, const OkLab& y);

// The colours a picture or a foreign colour may turn into: indexes of the palette (0..15 of the
// Classic palette, 0..98 under today's rules) with their colours in OKLab, looked up once.
class NearestColour {
public:
    // Every index below `count`: 16 for Classic documents, 99 for Modern.
    explicit NearestColour(int count);
    // Only the indexes given, which must be 0..98; none left means index 0 alone.
    explicit NearestColour(std::span<const int> indexes);

    // The index whose colour is nearest in OKLab.
    int Index(ColorValue color) const;
    int Index(const OkLab& colour) const;
    std::span<const int> Indexes() const { return indexes_; }

private:
    std::vector<int> indexes_;
    std::vector<OkLab> labs_;
};
