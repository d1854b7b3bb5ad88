/*
 * Measures the acceleration's change from the neutral pose at each call and scales it by fullTilt:
 * a change of 0.25 over the default 0.5 reads 0.5.
 */
#include "platform/joystick/vjoy_tilt.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/runtime/log.h"

namespace engine {

void VJoyTilt::Calibrate() {
    neutral = Input::Acceleration();
}

Vector2 VJoyTilt::Axes() const {
    // The negated comparison also catches NaN, which `fullTilt <= 0` would let through.
    if (!(fullTilt > 0) || !std::isfinite(fullTilt)) {
        if (!warned_) {
            Log::Error("VJoyTilt on '" + gameObject.name + "': fullTilt must be positive; the tilt reads 0");
            warned_ = true;
        }
        return {};
    }
    Vector3 a = Input::Acceleration();
    auto axis = [&](float now, float rest) {
        float v = Mathf::Clamp((now - rest) / fullTilt, -1.0f, 1.0f);
        return std::fabs(v) < deadZone ? 0.0f : v;
    };
    return {axis(a.x, neutral.x), axis(a.y, neutral.y)};
}

}  // namespace engine
