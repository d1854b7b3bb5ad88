/*
 * Turns one pointer's press and drag into the stick's value and the knob's place. The first press
 * is kept in holder_, and other pointers are ignored until it is lifted or the stick is disabled,
 * both of which end in Centre.
 */
#include "platform/joystick/vjoy_stick.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace engine {

VJoyStick::VJoyStick() {
    RectTransform::Of(gameObject);
}

void VJoyStick::OnPointerDown(const PointerEvent& e) {
    if (holder_) return;
    holder_ = e;
    Follow(e.Position());
}

void VJoyStick::OnDrag(const PointerEvent& e) {
    if (e.SamePointer(holder_)) Follow(e.Position());
}

void VJoyStick::OnPointerUp(const PointerEvent& e) {
    if (e.SamePointer(holder_)) Centre();
}

void VJoyStick::OnDisable() {
    // Without this, a stick disabled in mid-press would keep its holder and refuse new presses
    // once enabled again.
    Centre();
    VJoySource::OnDisable();
}

void VJoyStick::Follow(Vector2 screenPosition) {
    RectTransform& rect = RectTransform::Of(gameObject);
    Rect onScreen = rect.ScreenRect();
    Vector2 size = rect.Size();
    float pixelsPerUnit = size.x > 0 ? onScreen.width / size.x : 1.0f;
    // A stick of 200 x 200 units shown 400 pixels wide has 2 pixels per unit, so radius 0 gives
    // 200 pixels. A drag 300 pixels to the right is cut to 200, reads 1 and puts the knob at 100
    // units.
    float radiusPixels = (radius > 0 ? radius : 0.5f * std::min(size.x, size.y)) * pixelsPerUnit;
    if (!(radiusPixels > 0)) {
        value_ = {};
        return;
    }
    Vector2 centre{onScreen.x + onScreen.width * 0.5f, onScreen.y + onScreen.height * 0.5f};
    Vector2 offset = screenPosition - centre;
    float distance = offset.Magnitude();
    if (distance > radiusPixels) offset = offset * (radiusPixels / distance);
    value_ = offset / radiusPixels;
    if (value_.Magnitude() < deadZone) value_ = {};
    if (RectTransform* k = knob.Get(); k && pixelsPerUnit > 0) k->SetAnchoredPosition(offset / pixelsPerUnit);
}

void VJoyStick::Centre() {
    holder_ = {};
    value_ = {};
    if (RectTransform* k = knob.Get()) k->SetAnchoredPosition({0, 0});
}

}  // namespace engine
