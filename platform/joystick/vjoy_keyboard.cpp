/*
 * Subtracts opposite move actions, so both held give 0; a controller button bound to a move steers
 * too.
 */
#include "platform/joystick/vjoy_keyboard.h"

#include "platform/input/input_bindings.h"

namespace engine {

namespace {
float Held(std::string_view action) {
    return InputBindings::Held(action) ? 1.0f : 0.0f;
}
}  // namespace

Vector2 VJoyKeyboard::Axes() const {
    return {Held("MoveRight") - Held("MoveLeft"), Held("MoveForward") - Held("MoveBack")};
}

}  // namespace engine
