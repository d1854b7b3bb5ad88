#pragma once
// Steering with on-screen buttons: while left or right (down or up) is held, the axis is -1
// or 1; both or neither read 0.

#include "platform/joystick/vjoy_source.h"

namespace engine {

class Button;

class VJoyButtons : public VJoySource {
public:
    Ref<Button> left, right, down, up;

    Vector2 Axes() const override;
    bool Digital() const override { return true; }
};

}  // namespace engine
