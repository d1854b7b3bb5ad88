/*
 * Fits a root canvas to the screen. ScaleFactor derives pixels per unit from the screen and the
 * reference resolution; Refresh then sizes the rectangle in those units and sets the transform to
 * cover the screen. Canvases are registered with Ui while enabled.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/screen.h"
#include "platform/runtime/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace engine {

Canvas::Canvas() {
    RectTransform::Of(gameObject);
    // At once, so that elements placed while the scene is built see the screen's size.
    Refresh();
}

RectTransform& Canvas::GetRectTransform() {
    return RectTransform::Of(gameObject);
}

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Written as !(x > 0) so that NaN is refused along with zero and negatives.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !std::isfinite(matchWidthOrHeight)) {
        if (!warned_) {
            Log::Error("Canvas '" + gameObject.name +
                       "': the reference resolution must be positive; drawn unscaled");
            warned_ = true;
        }
        return 1.0f;
    }
    if (scaleMode == ScaleMode::Expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1.
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // For a 3840x1080 screen, a 1920x1080 reference and a match of 0.5, the logs are 1 and 0, the
    // blend 0.5 and the scale about 1.41.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, m));
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform.Parent(); t; t = t->Parent())
        if (t->gameObject.GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) return;
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float s = ScaleFactor();
    RectTransform& r = GetRectTransform();
    r.pivot = {0.5f, 0.5f};
    // A 1280x720 screen at scale 2/3 gives 1920x1080 units.
    r.sizeDelta = {w / s, h / s};
    // The parent's scale is divided out so that the canvas ends at s on screen; a zero parent
    // scale leaves the value undivided.
    Vector3 parentScale = transform.Parent() ? transform.Parent()->LossyScale() : Vector3::One();
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    Vector3 localScale{div(s, parentScale.x), div(s, parentScale.y), div(1.0f, parentScale.z)};
    if (transform.LocalScale() != localScale) transform.SetLocalScale(localScale);
    if (transform.Rotation() != Quaternion::Identity()) transform.SetRotation(Quaternion::Identity());
    Vector3 centre{w * 0.5f, h * 0.5f, 0};
    if (transform.Position() != centre) transform.SetPosition(centre);
    // The position was set on the Transform directly; Sync takes it over as the anchored position.
    r.Sync();
}

void Canvas::OnEnable() {
    Ui::AddCanvas(*this);
}

void Canvas::OnDisable() {
    Ui::RemoveCanvas(*this);
}

}  // namespace engine
