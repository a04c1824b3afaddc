#pragma once

#include <cstddef>
#include <cstdint>

// How fast lines go. Every pace asks the server where it is: a PING after some lines, and no
// more than `window` lines sent that its PONG has not yet answered, so that lines never pile up
// in a server that reads them more slowly than they come. The automatic pace sends as soon as
// the window has room, which is as fast as the server takes them; the fixed one also keeps to a
// rate, with a burst of lines at the start.
struct PaceSettings {
    bool automatic = true;
    double linesPerSecond = 2.0;
    int burst = 1;
    int linesPerPing = 2;
    int window = 4;
};

class Pace {
public:
    Pace(const PaceSettings& settings, std::int64_t nowMs);

    // Milliseconds from `nowMs` until the next line may go while `unconfirmed` lines wait for
    // the server's answer: 0 at once, -1 not before an answer comes.
    std::int64_t Wait(std::int64_t nowMs, std::size_t unconfirmed) const;
    void Took(std::int64_t nowMs);
    // A server's notice of throttling: the fixed rate halves, the automatic pace keeps fewer
    // lines waiting and leaves a growing gap between lines.
    void Slow(std::int64_t nowMs);

    const PaceSettings& Settings() const { return settings_; }
    int LinesPerPing() const { return settings_.linesPerPing; }

private:
    double TokensAt(std::int64_t nowMs) const;

    PaceSettings settings_;
    std::size_t window_;
    double tokens_;
    std::int64_t lastMs_;
    std::int64_t gapMs_ = 0;
};
