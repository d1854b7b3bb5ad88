/*
 * Serves wall-clock time from a replaceable source, or from the system clock while none is set.
 * The source and its offset live in one shared state and are swapped together by SetSource.
 */
#include "platform/runtime/clock.h"

#include <ctime>

namespace engine {
namespace {
struct ClockState {
    std::function<std::int64_t()> source;
    std::int64_t offset = 0;
};
ClockState& State() {
    static ClockState s;
    return s;
}
}  // namespace

std::int64_t Clock::NowUtcMicros() {
    if (State().source) return State().source();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t Clock::LocalOffsetSeconds() {
    // A replaced clock brings its own offset, so the machine's time zone cannot affect the run.
    if (State().source) return State().offset;
    // localtime_r takes whole seconds, hence the division.
    std::time_t now = static_cast<std::time_t>(NowUtcMicros() / 1000000);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

double Clock::MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Clock::SetSource(std::function<std::int64_t()> utcMicros, std::int64_t localOffsetSeconds) {
    State().source = std::move(utcMicros);
    State().offset = localOffsetSeconds;
}

bool Clock::IsReplaced() {
    return static_cast<bool>(State().source);
}

}  // namespace engine
