/*
 * Turns an achievement kind into fixed text.
 */
#include "menu/item_data.h"

namespace Korvane::Achievements {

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
        case Type::SniperEnemy:
            return "SniperEnemy";
    }
    // Reached only by a value outside the enumerators, such as one cast from a bad number.
    return "Unknown";
}

}  // namespace Korvane::Achievements
