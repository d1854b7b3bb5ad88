#pragma once
// The kinds of object the level's pool hands out.

#include <cstdint>

namespace Korvane::AI {

enum class PoolObjectType : std::int32_t {
    Bullet = 0,
    Grenade = 1,
    ExplosionParticle = 2,
    PickUpItem = 3,
    EnemyRagdoll = 4,
    Enemy = 5,
};

// "Bullet", "Grenade", …: the name a pooled copy carries.
const char* PoolObjectTypeName(PoolObjectType type);

}  // namespace Korvane::AI
