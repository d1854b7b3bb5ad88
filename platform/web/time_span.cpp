/*
 * Converts seconds to ticks by way of whole milliseconds, so 1.2346 s becomes 1235 ms or
 * 12,350,000 ticks.
 */
#include "platform/web/time_span.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/log.h"

namespace engine {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // Tested first because NaN fails every comparison, including the range check below.
    if (std::isnan(seconds)) {
        Log::Warning("TimeSpan: NaN seconds read as 0");
        return {};
    }
    // Whole milliseconds, halves away from zero.
    const double ms = std::trunc(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
    constexpr double kLimit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / kTicksPerMillisecond);
    // Infinities also end here, before the integer cast that could not represent them.
    if (std::abs(ms) > kLimit) {
        Log::Warning("TimeSpan: " + std::to_string(seconds) + " s is out of range; clamped");
        return TimeSpan((ms > 0 ? 1 : -1) * static_cast<std::int64_t>(kLimit) * kTicksPerMillisecond);
    }
    return TimeSpan(static_cast<std::int64_t>(ms) * kTicksPerMillisecond);
}

}  // namespace engine
