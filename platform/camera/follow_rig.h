#pragma once
// The follow-camera rig: each LateUpdate it eases towards its target's position and turns to
// the target's heading (its facing about the up axis). A disabled rig or one without a target
// stays where it is.

#include "platform/runtime/game_object.h"

namespace engine {

class FollowRig : public Behaviour {
public:
    Ref<Transform> target;
    // Smoothing factors per second: each second the rig closes about this share of the gap
    // (1 - e^-speed), whatever the frame rate. 0 or less holds still.
    float moveSpeed = 3;
    float turnSpeed = 1;

    void LateUpdate() override;
};

}  // namespace engine
