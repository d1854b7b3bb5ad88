#pragma once
// Arms an edge-climb collider once anything walks into this trigger.

#include "platform/runtime/game_object.h"

namespace engine {
class BoxCollider;
}

namespace Korvane::Player {

class EdgeClimbTriggerActivate : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider> triggerToActivate;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Korvane::Player
