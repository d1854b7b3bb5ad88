/*
 * Each axis is the difference of two held flags, and a missing button counts as released.
 */
#include "platform/joystick/vjoy_buttons.h"

#include "platform/ui/button.h"

namespace engine {

namespace {
float Held(const Ref<Button>& b) {
    return b && b->IsPressed() ? 1.0f : 0.0f;
}
}  // namespace

Vector2 VJoyButtons::Axes() const {
    return {Held(right) - Held(left), Held(up) - Held(down)};
}

}  // namespace engine
