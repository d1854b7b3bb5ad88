#pragma once
// The on-screen stick: a press inside it and the drag that follows move the knob within the
// stick's radius, and the knob's offset over the radius gives the axes. Let go, the knob goes
// back to the centre. The knob is a child centred in the stick.

#include "platform/joystick/vjoy_source.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class RectTransform;

class VJoyStick : public VJoySource, public PointerHandler, public DragHandler {
public:
    VJoyStick();

    Ref<RectTransform> knob;
    float radius = 0;    // in canvas units; 0 takes half the stick's smaller side
    float deadZone = 0;  // the share of the radius around the centre that reads 0

    Vector2 Axes() const override { return value_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    void Follow(Vector2 screenPosition);
    void Centre();

    PointerEvent holder_;  // the press that holds the stick (one finger at a time)
    Vector2 value_;
};

}  // namespace engine
