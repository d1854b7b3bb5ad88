/*
 * Maps each pool kind to a fixed string literal, which callers may keep without owning it.
 */
#include "ai/pool_object_type.h"

namespace Korvane::AI {

const char* PoolObjectTypeName(PoolObjectType type) {
    switch (type) {
        case PoolObjectType::Bullet:
            return "Bullet";
        case PoolObjectType::Grenade:
            return "Grenade";
        case PoolObjectType::ExplosionParticle:
            return "ExplosionParticle";
        case PoolObjectType::PickUpItem:
            return "PickUpItem";
        case PoolObjectType::EnemyRagdoll:
            return "EnemyRagdoll";
        case PoolObjectType::Enemy:
            return "Enemy";
    }
    // Reached by a value outside the enum; the switch has no default, so compilers can warn about
    // an unhandled kind.
    return "Unknown";
}

}  // namespace Korvane::AI
