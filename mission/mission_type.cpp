/*
 * Gives each mission kind a constant text; the results are string literals, so the caller has
 * nothing to free.
 */
#include "mission/mission_type.h"

namespace Korvane::Mission {

const char* Name(MissionType type) {
    switch (type) {
        case MissionType::None:
            return "None";
        case MissionType::BombPlant:
            return "BombPlant";
        case MissionType::BombDefuse:
            return "BombDefuse";
        case MissionType::SniperEnemy:
            return "SniperEnemy";
        case MissionType::HostageRescue:
            return "HostageRescue";
    }
    // Reached only by a number that is no enumerator, such as 9 cast to the type.
    return "None";
}

}  // namespace Korvane::Mission
