#pragma once
// The trigger around a hostage: the player standing in it lets the hostage's recovery run,
// leaving it (or the trigger going away) pauses it.

#include "platform/runtime/game_object.h"

namespace Korvane::Mission {
class HostageRescue;
}

namespace korvane::content {

class HostageProximity : public engine::Behaviour {
public:
    engine::Ref<Korvane::Mission::HostageRescue> hostage;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

private:
    // The player may touch with several colliders; it is near until the last one leaves.
    int contacts_ = 0;
};

}  // namespace korvane::content
