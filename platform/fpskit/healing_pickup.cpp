/*
 * Heals the player first, then lets the base remove the pickup.
 */
#include "platform/fpskit/healing_pickup.h"

namespace engine::fps {

void HealingPickup::Use(PlayerVitals& player) {
    player.HealPlayer(amount, hungryThirsty_);
    Used();
}

}  // namespace engine::fps
