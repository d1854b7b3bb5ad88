/*
 * Holds a slider's value and routes each change of it through Set, which constrains the number,
 * stores it, moves the visuals and then notifies. Presses and drags share one path: the pointer's
 * x becomes a fraction of the on-screen rectangle, then a value in the range. The public setters
 * turn away non-finite numbers before anything is stored.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/log.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
// Logs and returns true when v must be refused. A stored NaN would defeat the equality test in
// Set, since NaN never equals itself.
bool NotNumber(const GameObject& go, float v, const char* what) {
    if (std::isfinite(v)) return false;
    Log::Error("Slider '" + go.name + "': " + what + " is not a finite number; ignored");
    return true;
}
}  // namespace

Slider::Slider() {
    RectTransform::Of(gameObject);
}

// The bounds may be given in either order: with min_ 10 and max_ 0, the clamp still runs from 0 to
// 10.
float Slider::Constrain(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (wholeNumbers_) v = std::round(v);
    return Mathf::Clamp(v, lo, hi);
}

// The value and visuals are updated before the listeners run, so a listener reads the new state,
// and setting the same value again from inside one stops at the equality test.
void Slider::Set(float v, bool notify) {
    float next = Constrain(v);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    if (!NotNumber(gameObject, value, "the value")) Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    if (!NotNumber(gameObject, value, "the value")) Set(value, false);
}

void Slider::SetMinValue(float min) {
    if (NotNumber(gameObject, min, "the minimum")) return;
    min_ = min;
    Set(value_, true);
    // Needed even when Set returned early: the same value sits at another fraction of the new
    // range. With 5 in 0..10, raising the maximum to 20 moves the handle from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    if (NotNumber(gameObject, max, "the maximum")) return;
    max_ = max;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // An empty range has no fraction to work out, so it reads as 0.
    return max_ == min_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    if (NotNumber(gameObject, t, "the normalized value")) return;
    Set(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)), true);
}

bool Slider::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e);
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!IsInteractable()) return;
    Rect r = RectTransform::Of(gameObject).ScreenRect();
    // Also turns away a NaN width, and keeps the division below from dividing by zero.
    if (!(r.width > 0)) return;
    // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25; a drag past either
    // end is clamped to 0 or 1.
    SetNormalizedValue((e.Position().x - r.x) / r.width);
}

// Writes only the horizontal anchors; the layout pass turns them into positions and sizes.
void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (auto* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (auto* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace engine
