#pragma once
// Ammunition lying in the level, for one carried weapon.

#include "platform/fpskit/pickup.h"

namespace engine::fps {

class WeaponManager;

class AmmoPickup : public Pickup {
public:
    int weaponSlot = -1;  // -1: the weapon in hand
    int amount = 30;      // added to its reserve

    // Refused when that weapon is not carried.
    bool Use(WeaponManager& weapons);
};

}  // namespace engine::fps
