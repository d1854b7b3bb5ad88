#pragma once
// Steering by tilting the device: how far the accelerometer has moved from the neutral pose,
// over the change that counts as full deflection, gives the axes (sideways tilt is
// "Horizontal", forwards and backwards "Vertical").

#include "platform/joystick/vjoy_source.h"

namespace engine {

class VJoyTilt : public VJoySource {
public:
    Vector3 neutral{0, 0, -1};  // lying flat, face up
    float fullTilt = 0.5f;      // change in g for full deflection
    float deadZone = 0.05f;     // per axis, of the -1..1 range

    // The device's current pose becomes the neutral one.
    void Calibrate();
    Vector2 Axes() const override;

private:
    mutable bool warned_ = false;
};

}  // namespace engine
