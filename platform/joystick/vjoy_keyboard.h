#pragma once
// Steering with the keyboard in the desktop build: the keys bound to the four moves (W, A, S
// and D unless the player changed them) or the arrow keys.

#include "platform/joystick/vjoy_source.h"

namespace engine {

class VJoyKeyboard : public VJoySource {
public:
    Vector2 Axes() const override;
    bool Digital() const override { return true; }
};

}  // namespace engine
