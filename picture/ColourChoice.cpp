#include "picture/ColourChoice.h"

#include "model/ModernPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Thresholds of the 8 x 8 Bayer matrix, centred on zero.
float BayerThreshold(int x, int y) {
    int value = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1;
        const int yb = (y >> bit) & 1;
        value |= ((xb ^ yb) << (5 - 2 * bit)) | (yb << (4 - 2 * bit));
    }
    return (static_cast<float>(value) + 0.5f) / 64.0f - 0.5f;
}

OkLab Plus(OkLab x, const OkLab& y) {
    x.L += y.L;
    x.a += y.a;
    x.b += y.b;
    return x;
}

OkLab Minus(OkLab x, const OkLab& y) {
    x.L -= y.L;
    x.a -= y.a;
    x.b -= y.b;
    return x;
}

OkLab Times(OkLab x, float k) {
    x.L *= k;
    x.a *= k;
    x.b *= k;
    return x;
}

// Carried error stays within a palette step or so, so that a run of a colour the palette cannot
// reach does not pile up error that later bursts out as a streak.
OkLab Bounded(OkLab x) {
    x.L = std::clamp(x.L, -0.5f, 0.5f);
    x.a = std::clamp(x.a, -0.25f, 0.25f);
    x.b = std::clamp(x.b, -0.25f, 0.25f);
    return x;
}

class Chooser {
public:
    Chooser(const PixelGrid& grid, const NearestColour& palette, Dithering dithering, int block)
        : grid_(grid)
        , palette_(palette)
        , dithering_(dithering)
        , block_(block) {
        for (int index = 0; index < ModernColorCount; ++index)
            labs_[static_cast<std::size_t>(index)] = ToOkLab(ModernIndexToColor(index));
        // Steps of half the gap mix the shades near the middle between two colours and leave
        // the rest flat: a full gap's grain lost more of the pictures' structure than it gave
        // them shades, and cost codes (bench/pictures.sh).
        if (dithering == Dithering::Ordered)
            spread_ = TypicalGap() * 0.5f;
        if (dithering == Dithering::Diffusion)
            error_.assign(grid.colours.size(), OkLab{});
        chosen_.assign(grid.colours.size(), TransparentPixel);
    }

    std::vector<int> Run(WorkProgress* progress) {
        const int blocksAcross = grid_.width / block_;
        const int blocksDown = grid_.height / block_;
        for (int by = 0; by < blocksDown; ++by) {
            StepOf(progress, by, blocksDown);
            // Each row of diffusion runs the other way, so that error does not drift one way.
            const bool leftward = dithering_ == Dithering::Diffusion && by % 2 == 1;
            for (int i = 0; i < blocksAcross; ++i)
                ChooseBlock(leftward ? blocksAcross - 1 - i : i, by, leftward);
        }
        return std::move(chosen_);
    }

private:
    const OkLab& Lab(int index) const { return labs_[static_cast<std::size_t>(index)]; }

    // How far apart the palette's colours typically are: the median distance of each to its
    // nearest other, the size of the ordered pattern's steps.
    float TypicalGap() const {
        const auto indexes = palette_.Indexes();
        std::vector<float> gaps;
        for (const int a : indexes) {
            float nearest = std::numeric_limits<float>::max();
            for (const int b : indexes) {
                if (a != b)
                    nearest = std::min(nearest, DistanceSquared(Lab(a), Lab(b)));
            }
            if (nearest < std::numeric_limits<float>::max())
                gaps.push_back(std::sqrt(nearest));
        }
        if (gaps.empty())
            return 0;
        std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2),
                         gaps.end());
        return gaps[gaps.size() / 2];
    }

    // The colour a pixel asks for: its own, with the error carried to it or its step of the
    // pattern. Lightness and the two axes of colour take the pattern in different turns, so
    // that shades between two hues mix as well as shades between two lightnesses.
    OkLab Wanted(int x, int y) const {
        const std::size_t at = grid_.At(x, y);
        OkLab wanted = grid_.colours[at];
        if (dithering_ == Dithering::Diffusion)
            return Plus(wanted, error_[at]);
        if (dithering_ == Dithering::Ordered) {
            wanted.L += spread_ * BayerThreshold(x, y);
            wanted.a += spread_ * BayerThreshold(y, x);
            wanted.b += spread_ * BayerThreshold(7 - y, x);
        }
        return wanted;
    }

    void ChooseBlock(int bx, int by, bool leftward) {
        constexpr int Most = 4;
        std::array<int, Most> xs{}, ys{};
        std::array<OkLab, Most> wanted{};
        int count = 0;
        int opaque = 0;
        for (int dy = 0; dy < block_; ++dy) {
            for (int dx = 0; dx < block_; ++dx) {
                const int x = bx * block_ + dx;
                const int y = by * block_ + dy;
                xs[count] = x;
                ys[count] = y;
                wanted[count] = Wanted(x, y);
                opaque += grid_.opaque[grid_.At(x, y)];
                ++count;
            }
        }
        if (opaque == 0)
            return;
        std::array<int, Most> pick{};
        if (count == 1) {
            pick[0] = palette_.Index(wanted[0]);
        } else {
            PickPair(wanted, count, opaque == count, bx, by, pick);
        }
        for (int i = 0; i < count; ++i) {
            const std::size_t at = grid_.At(xs[i], ys[i]);
            if (grid_.opaque[at] == 0)
                continue;
            chosen_[at] = pick[i];
            if (dithering_ == Dithering::Diffusion)
                Carry(xs[i], ys[i], Minus(wanted[i], Lab(pick[i])), leftward);
        }
    }

    // The two colours (or one, beside transparent pixels) that show a block best, and which
    // pixel takes which.
    void PickPair(const std::array<OkLab, 4>& wanted, int count, bool allOpaque, int bx, int by,
                  std::array<int, 4>& pick) const {
        const auto opaqueAt = [&](int i) {
            return grid_.opaque[grid_.At(bx * block_ + i % block_, by * block_ + i / block_)] != 0;
        };
        if (!allOpaque) {
            // Transparent pixels take the background, so the others share one colour.
            OkLab mean{};
            int n = 0;
            for (int i = 0; i < count; ++i) {
                if (opaqueAt(i)) {
                    mean = Plus(mean, wanted[i]);
                    ++n;
                }
            }
            const int index = palette_.Index(Times(mean, 1.0f / static_cast<float>(n)));
            pick.fill(index);
            return;
        }
        std::array<int, 4> candidates{};
        int distinct = 0;
        for (int i = 0; i < count; ++i) {
            const int index = palette_.Index(wanted[i]);
            if (std::find(candidates.begin(), candidates.begin() + distinct, index) ==
                candidates.begin() + distinct)
                candidates[distinct++] = index;
        }
        float best = std::numeric_limits<float>::max();
        for (int a = 0; a < distinct; ++a) {
            for (int b = a; b < distinct; ++b) {
                float cost = 0;
                std::array<int, 4> trial{};
                for (int i = 0; i < count; ++i) {
                    const float toA = DistanceSquared(wanted[i], Lab(candidates[a]));
                    const float toB = DistanceSquared(wanted[i], Lab(candidates[b]));
                    trial[i] = toA <= toB ? candidates[a] : candidates[b];
                    cost += std::min(toA, toB);
                }
                if (cost < best) {
                    best = cost;
                    pick = trial;
                }
            }
        }
    }

    // Floyd–Steinberg's shares, to the same place in the blocks beside and below.
    void Carry(int x, int y, const OkLab& error, bool leftward) {
        const int ahead = leftward ? -block_ : block_;
        const auto add = [&](int tx, int ty, float share) {
            if (tx < 0 || tx >= grid_.width || ty >= grid_.height)
                return;
            OkLab& slot = error_[grid_.At(tx, ty)];
            slot = Bounded(Plus(slot, Times(error, share)));
        };
        add(x + ahead, y, 7.0f / 16.0f);
        add(x - ahead, y + block_, 3.0f / 16.0f);
        add(x, y + block_, 5.0f / 16.0f);
        add(x + ahead, y + block_, 1.0f / 16.0f);
    }

    const PixelGrid& grid_;
    const NearestColour& palette_;
    Dithering dithering_;
    int block_;
    std::array<OkLab, ModernColorCount> labs_{};
    float spread_ = 0;
    std::vector<OkLab> error_;
    std::vector<int> chosen_;
};

} // namespace

std::vector<int> ChooseColours(const PixelGrid& grid, const NearestColour& palette,
                               Dithering dithering, int block, WorkProgress* progress) {
    return Chooser(grid, palette, dithering, block).Run(progress);
}
