#pragma once
// What the input devices and the screen report, kept per World (shared by Input and Screen).

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace engine::detail {

struct DeviceState {
    struct Pointer {
        PointerState frame;    // what this frame sees
        Vector2 livePosition;  // as last set
        bool livePressed = false;
        bool pendingDown = false;  // pressed since the last frame start
        bool pendingUp = false;    // released since the last frame start
        Vector2 pendingPressPosition;
        Vector2 lastFramePosition;
    };
    std::vector<Pointer> pointers;
    std::vector<PointerState> frame;  // the frame view handed out by Input::Pointers
    int lastPointer = Input::kMouse;

    struct Key {
        bool live = false, pendingDown = false, pendingUp = false;
        bool held = false, down = false, up = false;
    };
    std::array<Key, static_cast<std::size_t>(KeyCode::Count)> keys{};

    std::map<std::string, float, std::less<>> axes;
    Vector3 acceleration{0, 0, -1};
    int screenWidth = 1920;
    int screenHeight = 1080;
};

DeviceState& Devices();

}  // namespace engine::detail
