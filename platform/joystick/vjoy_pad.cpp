#include "platform/joystick/vjoy_pad.h"

#include "platform/input/input.h"

namespace engine {

Vector2 VJoyPad::Axes() const {
    Vector2 stick{Input::GetAxisRaw("Pad LeftX"), Input::GetAxisRaw("Pad LeftY")};
    float length = stick.Magnitude();
    if (!(length > deadZone)) return {};
    // Rescaled so that the edge of the dead zone reads 0 and the stick's reach 1.
    float scaled = Mathf::Clamp((length - deadZone) / (1.0f - deadZone), 0.0f, 1.0f);
    return stick * (scaled / length);
}

}  // namespace engine
