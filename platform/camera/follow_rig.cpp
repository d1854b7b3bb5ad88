#include "platform/camera/follow_rig.h"

#include <cmath>

#include "platform/runtime/time.h"

namespace engine {
namespace {
float Blend(float speed, float dt) {
    if (!(speed > 0) || !std::isfinite(speed)) return 0;
    return 1.0f - std::exp(-speed * dt);
}
}  // namespace

void FollowRig::LateUpdate() {
    Transform* to = target.Get();
    float dt = Time::DeltaTime();
    if (!to || dt <= 0) return;
    transform.SetPosition(Vector3::Lerp(transform.Position(), to->Position(), Blend(moveSpeed, dt)));
    Vector3 facing = to->Forward();
    facing.y = 0;
    // A target looking straight up or down has no heading to turn to.
    if (facing.SqrMagnitude() < Mathf::Epsilon) return;
    transform.SetRotation(
        Quaternion::Slerp(transform.Rotation(), Quaternion::LookRotation(facing), Blend(turnSpeed, dt)));
}

}  // namespace engine
