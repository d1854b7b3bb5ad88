#pragma once
// Steering with a game controller's left stick, as the window layer reports it in the axes
// "Pad LeftX" and "Pad LeftY". A stick at rest drifts a little, hence the dead zone.

#include "platform/joystick/vjoy_source.h"

namespace engine {

class VJoyPad : public VJoySource {
public:
    float deadZone = 0.2f;  // of the stick's reach, around its centre

    Vector2 Axes() const override;
};

}  // namespace engine
