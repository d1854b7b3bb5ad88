#pragma once
// A body part of a non-player character: names the character it belongs to (the nearest one
// above it unless set) and how much a hit there counts.

#include "platform/fpskit/npc_ai.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class LocationDamage : public Behaviour {
public:
    Ref<NpcAi> npc;
    float damageMultiplier = 1;

    void Awake() override;
};

}  // namespace engine::fps
