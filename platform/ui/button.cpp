/*
 * Turns pointer events into clicks and holds. The ids of pressing pointers are collected, and
 * onPress fires only when that list stops or starts being empty, so two fingers make one hold.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/runtime/trace.h"
#include "platform/ui/rect_transform.h"

namespace engine {

Button::Button() {
    RectTransform::Of(gameObject);
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    bool first = pressedBy_.empty();
    pressedBy_.push_back(e.PointerId());
    if (first) onPress.Invoke(true);
}

// Interactability is not checked, so a button switched off mid-hold still reports its release.
void Button::OnPointerUp(const PointerEvent& e) {
    auto it = std::find(pressedBy_.begin(), pressedBy_.end(), e.PointerId());
    if (it == pressedBy_.end()) return;
    pressedBy_.erase(it);
    if (pressedBy_.empty()) onPress.Invoke(false);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    Trace::Emit("button", {{"name", gameObject.name}});
    onClick.Invoke();
}

void Button::OnDisable() {
    if (pressedBy_.empty()) return;
    // Cleared first, so listeners see it released.
    pressedBy_.clear();
    onPress.Invoke(false);
}

}  // namespace engine
