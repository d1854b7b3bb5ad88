#include "platform/joystick/vjoy_keyboard.h"

#include "platform/input/input.h"

namespace engine {

namespace {
float Held(KeyCode a, KeyCode b) {
    return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f;
}
}  // namespace

Vector2 VJoyKeyboard::Axes() const {
    return {Held(KeyCode::RightArrow, KeyCode::D) - Held(KeyCode::LeftArrow, KeyCode::A),
            Held(KeyCode::UpArrow, KeyCode::W) - Held(KeyCode::DownArrow, KeyCode::S)};
}

}  // namespace engine
