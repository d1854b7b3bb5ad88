/*
 * Adds speed times frame time in degrees each frame, so 60 makes a full turn in six seconds.
 */
#include "player/gun_rotationcontroller.h"

#include "platform/runtime/time.h"

namespace Korvane::Player {

void GunRotationcontroller::Update() {
    const auto turn = engine::Quaternion::AngleAxis(speed * engine::Time::DeltaTime(), engine::Vector3::Up());
    transform.SetLocalRotation(transform.LocalRotation() * turn);
}

}  // namespace Korvane::Player
