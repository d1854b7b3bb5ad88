#pragma once
// A trigger that kills the player on contact: it deals more damage than the health they have
// left, with no attacker.

#include "platform/runtime/game_object.h"

namespace engine::fps {

class InstantDeath : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace engine::fps
