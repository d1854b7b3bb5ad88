#pragma once
// Hands the player a weapon when the level starts, as the inventory does when a weapon is
// taken; the test ground has no inventory yet.

#include "platform/runtime/game_object.h"

namespace korvane::content {

class StartingLoadout : public engine::Behaviour {
public:
    int weaponSlot = 4;  // the kit's MP5 slot
    float ammo = 90;

    void Start() override;
};

}  // namespace korvane::content
