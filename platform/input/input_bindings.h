#pragma once
// Which key and which game-controller button does what: the desktop's table of controls, kept
// in the settings store ("binding.<action>" holds the key's name, "binding.<action>.pad" the
// button's) and read once per World. Movement also takes a fixed second key (the arrows), and
// the controller's sticks move and look without a binding.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace engine {

// Controller buttons; the window layer reports each as the named axis "Pad <name>" (0 or 1,
// the triggers anywhere between), and the sticks as "Pad LeftX", "Pad LeftY", "Pad RightX" and
// "Pad RightY" (-1..1, up and right positive).
enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

struct Binding {
    std::string action;
    KeyCode key = KeyCode::None;
    KeyCode alternate = KeyCode::None;  // fixed, not stored
    PadButton pad = PadButton::None;
};

class InputBindings {
public:
    // Every action in the order the settings screen lists them.
    static const std::vector<Binding>& All();
    // Null for an unknown action.
    static const Binding* Find(std::string_view action);
    // Its key, its second key or its controller button is held.
    static bool Held(std::string_view action);
    // Stores a new key or button for an action; false (and logged) for an unknown action. A key
    // another action had is taken from it, so that one key never does two things.
    static bool SetKey(std::string_view action, KeyCode key);
    static bool SetPad(std::string_view action, PadButton button);
    // Back to the defaults, in the store too.
    static void ResetAll();

    static std::string_view KeyName(KeyCode key);
    static KeyCode ParseKey(std::string_view name);  // None when unknown
    static std::string_view PadName(PadButton button);
    static PadButton ParsePad(std::string_view name);  // None when unknown
    // The named axis the window layer sets for a controller button; read every frame, so the
    // names are made once.
    static std::string_view PadAxis(PadButton button);
    // The first key pressed this frame, or None (for the settings screen's "press a key").
    static KeyCode KeyPressedThisFrame();
};

}  // namespace engine
