// Wall time and the calling thread's CPU time, read together. The machine is shared: wall time
// also counts the moments another process holds the core, the thread's CPU time does not.
//
// This header names nothing of the library, so the probed build can include it.
#pragma once

#include <time.h>

#include <chrono>

namespace supplysim::bench {

struct elapsedtime {
    double wall = 0.0;  // seconds of wall time
    double cpu = 0.0;   // seconds of CPU time of the measuring thread
    elapsedtime& operator+=(const elapsedtime& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

inline double threadcpuseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Started when made; elapsed() is the time since, on both clocks.
class stopwatch {
public:
    stopwatch() : cpu_(threadcpuseconds()), wall_(std::chrono::steady_clock::now()) {}
    elapsedtime elapsed() const
    {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = threadcpuseconds();
        return {std::chrono::duration<double>(wall - wall_).count(), cpu - cpu_};
    }

private:
    double cpu_;
    std::chrono::steady_clock::time_point wall_;
};

}  // namespace supplysim::bench
