/*
 * Turns a living player's touch into a single lethal hit.
 */
#include "platform/fpskit/instant_death.h"

#include <algorithm>

#include "platform/fpskit/player_vitals.h"
#include "platform/physics/collider.h"

namespace engine::fps {

void InstantDeath::OnTriggerEnter(Collider& other) {
    auto* player = other.GetComponentInParent<PlayerVitals>();
    if (!player || player->isDead) return;
    // At 40 health this deals 41; negative health counts as 0.
    player->ApplyDamage(std::max(player->hitPoints, 0.0f) + 1.0f, nullptr, false);
}

}  // namespace engine::fps
