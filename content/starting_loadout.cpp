/*
 * Passes the configured slot and ammo to the level controller when the level starts, or logs an
 * error if none exists.
 */
#include "content/starting_loadout.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"

namespace korvane::content {

void StartingLoadout::Start() {
    if (auto* controller = Korvane::GameController::Instance())
        controller->ChangeWeapon(weaponSlot, ammo);
    else
        engine::Log::Error("StartingLoadout: no level controller to hand the weapon to");
}

}  // namespace korvane::content
