#pragma once

#include <atomic>
#include <functional>

// Thrown by a step of work that was asked to stop: the work ends there and keeps nothing.
struct WorkStopped {};

// How far a long piece of work has come, told by the work as it goes, and whether whoever waits
// for it asked it to stop. The work may run on a thread of its own: each member may be called
// from any thread.
class WorkProgress {
public:
    // Raises WorkStopped once stopping was asked for.
    void Step(long long done, long long total) {
        done_ = done;
        total_ = total;
        if (stop_)
            throw WorkStopped{};
    }
    // Raises WorkStopped once stopping was asked for, and leaves the progress as it was: for work
    // past its last step, such as writing the file, that may still be stopped.
    void StopIfAsked() const {
        if (StopAsked())
            throw WorkStopped{};
    }
    bool StopAsked() const { return stop_; }
    void Stop() { stop_ = true; }
    long long Done() const { return done_; }
    long long Total() const { return total_; }

private:
    std::atomic<long long> done_{0};
    std::atomic<long long> total_{0};
    std::atomic<bool> stop_{false};
};

// A step of work that may have no one to tell.
inline void StepOf(WorkProgress* progress, long long done, long long total) {
    if (progress != nullptr)
        progress->Step(done, total);
}

// A long piece of work, which hears its stop at its next step.
using LongWorkBody = std::function<void(WorkProgress&)>;
