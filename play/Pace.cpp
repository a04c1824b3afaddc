#include "play/Pace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SlowestRate = 0.05;
constexpr std::int64_t FirstGapMs = 500;
constexpr std::int64_t LongestGapMs = 8000;

} // namespace

Pace::Pace(const PaceSettings& settings, std::int64_t nowMs)
    : settings_(settings)
    , tokens_(std::max(1, settings.burst))
    , lastMs_(nowMs) {
    settings_.burst = std::max(1, settings_.burst);
    settings_.linesPerSecond = std::max(SlowestRate, settings_.linesPerSecond);
    settings_.window = std::max(1, settings_.window);
    settings_.linesPerPing = std::clamp(settings_.linesPerPing, 1, settings_.window);
    // A fixed rate is the user's word: the window only keeps a server that has stopped
    // reading from being flooded, so it holds a burst and the lines of a few PINGs.
    window_ = static_cast<std::size_t>(
        settings_.automatic
            ? settings_.window
            : std::max(settings_.window, settings_.burst + 2 * settings_.linesPerPing));
    lastMs_ = nowMs - (settings_.automatic ? LongestGapMs : 0);
}

double Pace::TokensAt(std::int64_t nowMs) const {
    const double refill = static_cast<double>(nowMs - lastMs_) * settings_.linesPerSecond / 1000.0;
    return std::min<double>(settings_.burst, tokens_ + std::max(0.0, refill));
}

std::int64_t Pace::Wait(std::int64_t nowMs, std::size_t unconfirmed) const {
    if (unconfirmed >= window_)
        return -1;
    if (settings_.automatic)
        return std::max<std::int64_t>(0, lastMs_ + gapMs_ - nowMs);
    const double tokens = TokensAt(nowMs);
    if (tokens >= 1.0)
        return 0;
    return static_cast<std::int64_t>(std::ceil((1.0 - tokens) * 1000.0 / settings_.linesPerSecond));
}

void Pace::Took(std::int64_t nowMs) {
    if (!settings_.automatic)
        tokens_ = TokensAt(nowMs) - 1.0;
    lastMs_ = nowMs;
}

void Pace::Slow(std::int64_t nowMs) {
    if (!settings_.automatic) {
        // The lines saved up at the old rate go no faster than one at a time.
        tokens_ = std::min(TokensAt(nowMs), 1.0);
        lastMs_ = nowMs;
        settings_.linesPerSecond = std::max(SlowestRate, settings_.linesPerSecond / 2);
        settings_.burst = 1;
        return;
    }
    window_ = std::max<std::size_t>(1, window_ / 2);
    settings_.linesPerPing = std::min(settings_.linesPerPing, static_cast<int>(window_));
    gapMs_ = gapMs_ == 0 ? FirstGapMs : std::min(LongestGapMs, gapMs_ * 2);
}
