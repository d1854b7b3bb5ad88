/*
 * Turns device reports that arrive at any moment into a view that stays fixed for a whole frame.
 * The setters write live state and mark pending edges; BeginFrame, run at the frame's start, moves
 * those into the frame fields and clears them. Key queries and the pointer list read the frame
 * fields, while PointerPosition, axes and acceleration read the live values and so can change
 * within a frame. Values that are not finite are logged and dropped, leaving the previous ones in
 * place.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/device_state.h"
#include "platform/input/world_service.h"
#include "platform/runtime/log.h"

namespace engine {

namespace detail {
namespace {

// A tap that starts and ends between two frames gives down and up both true with pressed false.
// Its touch survives this call because of those edges, and the next call, finding all three false,
// removes it.
void BeginFrame(DeviceState& s) {
    for (auto& p : s.pointers) {
        p.frame.down = p.pendingDown;
        p.frame.up = p.pendingUp;
        if (p.pendingDown) p.frame.pressPosition = p.pendingPressPosition;
        p.frame.position = p.livePosition;
        p.frame.delta = p.livePosition - p.lastFramePosition;
        p.frame.pressed = p.livePressed;
        p.lastFramePosition = p.livePosition;
        p.pendingDown = p.pendingUp = false;
    }
    // A lifted finger stays for the frame that reports its release, then it is gone.
    std::erase_if(s.pointers, [](const DeviceState::Pointer& p) {
        // The mouse has no finger to lift, so its entry stays once it has been set.
        return p.frame.id != Input::kMouse && !p.frame.pressed && !p.frame.up && !p.frame.down;
    });
    // Rebuilt after the removal, so dropped touches are gone from the list as well.
    s.frame.clear();
    for (const auto& p : s.pointers) s.frame.push_back(p.frame);

    for (auto& k : s.keys) {
        k.down = k.pendingDown;
        k.up = k.pendingUp;
        k.held = k.live;
        k.pendingDown = k.pendingUp = false;
    }
}

detail::WorldService<DeviceState>& Service() {
    static detail::WorldService<DeviceState> service(ServicePhase::FrameStart, &BeginFrame);
    return service;
}

}  // namespace

DeviceState& Devices() {
    return Service().Get();
}

}  // namespace detail

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void SetPointerState(int id, Vector2 position, bool pressed) {
    auto& s = detail::Devices();
    auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                           [id](const detail::DeviceState::Pointer& p) { return p.frame.id == id; });
    // A new pointer starts with its last frame position equal to its live one, so its first delta
    // does not measure a jump from the origin.
    if (it == s.pointers.end()) {
        detail::DeviceState::Pointer p;
        p.frame.id = id;
        p.frame.position = p.frame.pressPosition = position;
        p.livePosition = p.lastFramePosition = position;
        s.pointers.push_back(p);
        // push_back may move the storage, so the iterator has to be taken again.
        it = s.pointers.end() - 1;
    }
    // Edges are marked on a change of state, so reporting the same press repeatedly gives a single
    // down.
    if (pressed && !it->livePressed) {
        it->pendingDown = true;
        it->pendingPressPosition = position;
    }
    if (!pressed && it->livePressed) it->pendingUp = true;
    it->livePosition = position;
    it->livePressed = pressed;
    s.lastPointer = id;
}

// Null for None, Count and values outside the enum; a negative value becomes a huge index in the
// cast and fails the same check.
detail::DeviceState::Key* KeyOf(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    if (key == KeyCode::None || i >= static_cast<std::size_t>(KeyCode::Count)) return nullptr;
    return &detail::Devices().keys[i];
}

}  // namespace

void Input::SetPointer(Vector2 position, bool pressed) {
    if (!Finite(position)) {
        Log::Error("Input.SetPointer: the position is not a finite number; ignored");
        return;
    }
    SetPointerState(kMouse, position, pressed);
}

void Input::SetTouch(int fingerId, Vector2 position, bool pressed) {
    if (fingerId < 0) {
        Log::Error("Input.SetTouch: finger id " + std::to_string(fingerId) + " is negative; ignored");
        return;
    }
    if (!Finite(position)) {
        Log::Error("Input.SetTouch: the position is not a finite number; ignored");
        return;
    }
    SetPointerState(fingerId, position, pressed);
}

// Returns the zero vector when the last pointer set is no longer listed, as after a lifted touch
// has been removed.
Vector3 Input::PointerPosition() {
    const auto& s = detail::Devices();
    for (const auto& p : s.pointers)
        if (p.frame.id == s.lastPointer) return {p.livePosition.x, p.livePosition.y, 0};
    return {};
}

bool Input::PointerPressed() {
    const auto& f = Pointers();
    return std::any_of(f.begin(), f.end(), [](const PointerState& p) { return p.pressed; });
}

bool Input::PointerDown() {
    const auto& f = Pointers();
    return std::any_of(f.begin(), f.end(), [](const PointerState& p) { return p.down; });
}

bool Input::PointerUp() {
    const auto& f = Pointers();
    return std::any_of(f.begin(), f.end(), [](const PointerState& p) { return p.up; });
}

// The list is rebuilt in place at each frame start, so copy what must outlive the frame.
const std::vector<PointerState>& Input::Pointers() {
    return detail::Devices().frame;
}

// A finger still counts during the frame that reports its release.
int Input::TouchCount() {
    const auto& f = Pointers();
    return static_cast<int>(
        std::count_if(f.begin(), f.end(), [](const PointerState& p) { return p.id != kMouse; }));
}

void Input::SetKey(KeyCode key, bool held) {
    auto* k = KeyOf(key);
    if (!k) {
        Log::Error("Input.SetKey: not a key (" + std::to_string(static_cast<int>(key)) + "); ignored");
        return;
    }
    // Pending edges add up until the next frame start: a release and a new press in between report
    // up and down together, with the key held.
    if (held && !k->live) k->pendingDown = true;
    if (!held && k->live) k->pendingUp = true;
    k->live = held;
}

bool Input::GetKey(KeyCode key) {
    auto* k = KeyOf(key);
    return k && k->held;
}

bool Input::GetKeyDown(KeyCode key) {
    auto* k = KeyOf(key);
    return k && k->down;
}

bool Input::GetKeyUp(KeyCode key) {
    auto* k = KeyOf(key);
    return k && k->up;
}

void Input::SetAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Input.SetAxis: the value for '" + std::string(name) +
                   "' is not a finite number; ignored");
        return;
    }
    auto& axes = detail::Devices().axes;
    // The lookup takes the view as it is; a string is built just for the first value of a name.
    if (auto it = axes.find(name); it != axes.end())
        it->second = value;
    else
        axes.emplace(std::string(name), value);
}

float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) {
    const auto& axes = detail::Devices().axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void Input::SetAcceleration(Vector3 a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) {
        Log::Error("Input.SetAcceleration: the vector is not finite; ignored");
        return;
    }
    detail::Devices().acceleration = a;
}

Vector3 Input::Acceleration() {
    return detail::Devices().acceleration;
}

}  // namespace engine
