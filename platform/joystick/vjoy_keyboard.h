#pragma once
// Steering with the keyboard in the desktop build: the arrow keys or W, A, S and D.

#include "platform/joystick/vjoy_source.h"

namespace engine {

class VJoyKeyboard : public VJoySource {
public:
    Vector2 Axes() const override;
    bool Digital() const override { return true; }
};

}  // namespace engine
