/*
 * Use makes each check that can refuse before it changes anything, so a refusal leaves the manager
 * untouched; a weapon already carried passes even when the manager is full.
 */
#include "platform/fpskit/weapon_pickup.h"

#include "platform/fpskit/weapon_manager.h"

namespace engine::fps {

bool WeaponPickup::Carried(const WeaponManager& weapons) const {
    WeaponBehaviour* weapon = weapons.WeaponAt(weaponSlot);
    return weapon && weapon->have;
}

bool WeaponPickup::Use(WeaponManager& weapons) {
    if (!weapons.WeaponAt(weaponSlot)) return false;
    if (!Carried(weapons) && countsTowardTotal && weapons.IsFull()) return false;
    weapons.ChangeWeapon(weaponSlot, ammo);
    Used();
    return true;
}

}  // namespace engine::fps
