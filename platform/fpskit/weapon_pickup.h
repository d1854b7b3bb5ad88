#pragma once
// A weapon lying in the level: which slot it fills, with how much ammunition, and how it
// counts against the weapons the player may carry.

#include "platform/fpskit/pickup.h"

namespace engine::fps {

class WeaponManager;

class WeaponPickup : public Pickup {
public:
    int weaponSlot = 0;  // in the weapon manager's order
    int ammo = 0;        // added to the weapon's reserve
    bool duplicateWhenDropped = false;
    bool countsTowardTotal = true;

    bool Carried(const WeaponManager& weapons) const;
    // Gives the weapon (or its ammunition, when already carried) and selects it; refused when
    // a new weapon that counts would not fit.
    bool Use(WeaponManager& weapons);
};

}  // namespace engine::fps
