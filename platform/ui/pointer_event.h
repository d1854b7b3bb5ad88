#pragma once
// A pointer as UI handlers see it. The event is a live view of its pointer: read later (a drag
// area reading it every frame), its delta is that frame's movement, 0 while the finger rests
// and 0 once the pointer is lifted.

#include <memory>

#include "platform/runtime/math.h"

namespace engine {

namespace detail {
struct PointerData {
    int id = 0;
    Vector2 position;  // screen pixels from the bottom-left corner
    Vector2 pressPosition;
    Vector2 delta;  // pixels moved since the last frame
    bool pressed = false;
    bool dragging = false;
};
}  // namespace detail

class PointerEvent {
public:
    PointerEvent() = default;
    explicit PointerEvent(std::shared_ptr<const detail::PointerData> data) : data_(std::move(data)) {}

    int PointerId() const { return data_ ? data_->id : 0; }
    Vector2 Position() const { return data_ ? data_->position : Vector2{}; }
    Vector2 PressPosition() const { return data_ ? data_->pressPosition : Vector2{}; }
    Vector2 Delta() const { return data_ ? data_->delta : Vector2{}; }
    bool Pressed() const { return data_ && data_->pressed; }
    bool Dragging() const { return data_ && data_->dragging; }
    // False for an event that was never given one.
    explicit operator bool() const { return data_ != nullptr; }
    bool SamePointer(const PointerEvent& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const detail::PointerData> data_;
};

}  // namespace engine
