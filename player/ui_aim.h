#pragma once
// The screen area that steers the touch look: while a finger drags over it, the drag's
// per-frame movement becomes the look's input.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/pointer_event.h"

namespace Korvane::Player {

class SmoothMouseLook;

class UI_Aim : public engine::Behaviour, public engine::DragHandler {
public:
    engine::Ref<SmoothMouseLook> PlayerAim;  // the level's look when unset
    bool canMouseLook = false;               // a drag is in progress
    // The drag's pointer, a live view: its delta is this frame's movement (0 while resting).
    engine::PointerEvent myData;
    engine::Vector2 deltaOfPointer;

    void Awake() override;
    void Update() override;

    void OnBeginDrag(const engine::PointerEvent& eventData) override;
    void OnDrag(const engine::PointerEvent& eventData) override;
    void OnEndDrag(const engine::PointerEvent& eventData) override;
};

}  // namespace Korvane::Player
