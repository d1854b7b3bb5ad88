/*
 * Tests on the ground plane whether the player is outside a character's sight cone, and finds the
 * character an object belongs to.
 */
#include "platform/fpskit/npc_ai.h"

#include "platform/fpskit/location_damage.h"

namespace engine::fps {

bool NpcAi::PlayerIsBehind() const {
    if (!player) return false;
    Vector3 toPlayer = player->Position() - transform.Position();
    toPlayer.y = 0;
    Vector3 facing = transform.Forward();
    facing.y = 0;
    // A player straight above or a vertical facing leaves no direction to compare.
    if (toPlayer.SqrMagnitude() < Mathf::Epsilon || facing.SqrMagnitude() < Mathf::Epsilon) return false;
    // With 110, a player at 120 degrees is behind, one at 90 is not.
    return Vector3::Angle(facing, toPlayer) > sightHalfAngle;
}

NpcAi* NpcAi::Of(const GameObject& object) {
    if (auto* ai = object.GetComponent<NpcAi>()) return ai;
    if (auto* part = object.GetComponent<LocationDamage>()) return part->npc.Get();
    return nullptr;
}

}  // namespace engine::fps
