/*
 * Turns statistic types into names and adds to a statistic's running value under its cap.
 */
#include "menu/stats_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Korvane::Statistics {

const char* Name(Type t) {
    switch (t) {
        case Type::EnemyKill:
            return "EnemyKill";
        case Type::BombPlant:
            return "BombPlant";
        case Type::BombDefuse:
            return "BombDefuse";
        case Type::RescueMission:
            return "RescueMission";
        case Type::SurvivalTime:
            return "SurvivalTime";
    }
    return "Unknown";
}

void StatsData::AddValue(int value) {
    // Summed in 64 bits: 2147483647 + 1 gives 2147483648, which the clamp brings back to
    // 2147483647 before max applies.
    std::int64_t sum = static_cast<std::int64_t>(current) + value;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    current = std::min(max, static_cast<int>(sum));
}

}  // namespace Korvane::Statistics
