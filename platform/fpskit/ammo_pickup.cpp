/*
 * Adds ammunition to a carried weapon's reserve and reports whether the pickup was taken.
 */
#include "platform/fpskit/ammo_pickup.h"

#include <algorithm>

#include "platform/fpskit/weapon_manager.h"

namespace engine::fps {

bool AmmoPickup::Use(WeaponManager& weapons) {
    WeaponBehaviour* weapon = weaponSlot < 0 ? weapons.currentWeapon.Get() : weapons.WeaponAt(weaponSlot);
    if (!weapon || !weapon->have) return false;
    // A negative amount adds nothing, yet the pickup is still used up.
    weapon->reserve += std::max(amount, 0);
    Used();
    return true;
}

}  // namespace engine::fps
