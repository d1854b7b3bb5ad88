#pragma once
// The kinds of mission; the numbers are stored in level data and index the mission icons.

#include <cstdint>

namespace Korvane::Mission {

enum class MissionType : std::int32_t {
    None = 0,
    BombPlant = 1,
    BombDefuse = 2,
    SniperEnemy = 3,
    HostageRescue = 4
};

// The value's own name ("BombPlant", …), also the panel's title and the trace's `mission`.
const char* Name(MissionType type);

}  // namespace Korvane::Mission
