#pragma once
// Device input: the mouse pointer and touches, keyboard keys, named axes and the
// accelerometer. The window layer (or a test, or the player bot) sets the live state; once a
// frame, at the frame's start, the presses and releases since the last frame become this
// frame's down and up edges, so a tap that begins and ends between two frames is still seen.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

// One pointer as this frame sees it.
struct PointerState {
    int id = 0;             // Input::kMouse, or a touch's finger id (0 and up)
    Vector2 position;       // screen pixels from the bottom-left corner
    Vector2 pressPosition;  // where the current (or last) press began
    Vector2 delta;          // movement since the last frame
    bool pressed = false;
    bool down = false;  // the press began since the last frame
    bool up = false;    // the press ended since the last frame
};

class Input {
public:
    static constexpr int kMouse = -1;

    // --- Pointer and touches ---
    static void SetPointer(Vector2 position, bool pressed);
    // A finger on the screen; pressed = false lifts it (it is gone a frame after its release).
    static void SetTouch(int fingerId, Vector2 position, bool pressed);
    // The last pointer that was set: the mouse, or the last touch.
    static Vector3 PointerPosition();
    // Any pointer held, pressed this frame, or released this frame.
    static bool PointerPressed();
    static bool PointerDown();
    static bool PointerUp();
    // The mouse (once set) and every touch, as this frame sees them.
    static const std::vector<PointerState>& Pointers();
    static int TouchCount();

    // --- Keyboard ---
    static void SetKey(KeyCode key, bool held);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // --- Named axes ("Mouse X", "Mouse Y", ...) ---
    // A value holds until it is set again (the window layer sets mouse deltas every frame).
    // These axes are not smoothed: GetAxis and GetAxisRaw read the same value; unknown ones 0.
    static void SetAxis(std::string_view name, float value);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // --- Accelerometer, in g; lying flat face up reads (0, 0, -1) ---
    static void SetAcceleration(Vector3 acceleration);
    static Vector3 Acceleration();
};

}  // namespace engine
