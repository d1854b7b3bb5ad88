#pragma once
// The only way the engine reads wall-clock time. Tests and headless runs replace the
// source so that a run is repeatable.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    // Microseconds since the Unix epoch, UTC.
    static std::int64_t NowUtcMicros();
    // Local offset from UTC in seconds at the current time.
    static std::int64_t LocalOffsetSeconds();
    // Monotonic seconds, for pacing a windowed frame loop.
    static double MonotonicSeconds();

    // Replaces the source; pass {} to restore the system clock.
    static void SetSource(std::function<std::int64_t()> utcMicros, std::int64_t localOffsetSeconds = 0);
    static bool IsReplaced();
};

}  // namespace engine
