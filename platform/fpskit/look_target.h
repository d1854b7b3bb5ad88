#pragma once
// The look component as the kit sees it: the view rotations the camera control follows and
// the values the kit writes into it (weapon recoil, the camera mode, forced moves).

#include "platform/runtime/math.h"

namespace engine::fps {

class LookTarget {
public:
    virtual ~LookTarget() = default;

    // Written by the kit.
    float recoilX = 0;  // pending yaw kick, degrees
    float recoilY = 0;  // pending pitch kick, degrees
    bool thirdPerson = true;
    float playerMovedTime = 0;  // game time of the last forced move
    bool dzAiming = false;

    // Read by the kit.
    Quaternion xQuaternion;     // yaw
    Quaternion yQuaternion;     // pitch
    float inputY = 0;           // pitch including recoil
    float horizontalDelta = 0;  // yaw change in the last frame
};

}  // namespace engine::fps
