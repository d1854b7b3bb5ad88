#pragma once
// What a UI component implements to receive pointers. The UI finds the handler by walking up
// from the topmost graphic under the pointer, so a caption or icon on a button still presses
// the button. Handlers are called only while their component is active and enabled.

#include "platform/ui/pointer_event.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    // For the press that began on this handler, wherever the pointer is lifted.
    virtual void OnPointerUp(const PointerEvent&) {}
    // Pressed and released over this same handler.
    virtual void OnPointerClick(const PointerEvent&) {}
    // False while it ignores pointers; it still covers what lies beneath it.
    virtual bool IsInteractable() const { return true; }
};

// Drags go to the handler found under the press, for as long as that press lasts: a drag
// begins on the first frame the pressed pointer moves, OnDrag comes on every frame it moves
// (with that frame's delta), and OnEndDrag when it is lifted.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
