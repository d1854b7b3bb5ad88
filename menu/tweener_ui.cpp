/*
 * On activation, puts the object in each listed tween's initial state and schedules the matching
 * animation method after that tween's wait. The methods take no arguments, so the chosen entry
 * reaches them through the current* fields. Deactivation cancels both the waiting calls and the
 * running tweens.
 */
#include "menu/tweener_ui.h"

#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

using engine::Tween;
using engine::Vector2;

void TweenerUI::ApplyCurve(engine::TweenHandle& tween, int type) {
    // The ping-pong value is caught first because it selects a loop mode; other values are cast
    // straight to an easing curve.
    if (type == kPingPong)
        tween.SetLoopPingPong(kPingPongRepeats);
    else
        tween.SetEase(static_cast<engine::Ease>(type));
}

void TweenerUI::OnEnable() {
    for (const Tweens& t : tweens) {
        switch (t.tweenType) {
            case TweenType::position:
                // Kept for the delayed PositionAnimation. There is one slot per kind, so a later
                // position entry in the list replaces this one.
                currentPosition = t;
                engine::RectTransform::Of(gameObject)
                    .SetAnchoredPosition(static_cast<Vector2>(t.initialVector));
                Invoke("PositionAnimation", &TweenerUI::PositionAnimation, t.startingWait);
                break;
            case TweenType::rotation:
                currentRotation = t;
                transform.SetLocalEulerAngles(t.initialVector);
                Invoke("RotationAnimation", &TweenerUI::RotationAnimation, t.startingWait);
                break;
            case TweenType::scale:
                currentScaling = t;
                transform.SetLocalScale(t.initialVector);
                Invoke("ScaleAnimation", &TweenerUI::ScaleAnimation, t.startingWait);
                break;
        }
    }
}

void TweenerUI::OnDisable() {
    // Both steps are needed: the first stops animations still waiting to start, the second those
    // already moving.
    CancelInvoke();
    Tween::KillAll(gameObject);
}

void TweenerUI::PositionAnimation() {
    const Tweens& t = currentPosition;
    auto tween = Tween::MoveAnchored(engine::RectTransform::Of(gameObject),
                                     static_cast<Vector2>(t.finalVector), t.speed);
    ApplyCurve(tween, t.type);
}

// One tween over the Euler angles rather than a turn per axis: turns about several axes at
// once would each overwrite the others' rotation.
void TweenerUI::RotationAnimation() {
    const Tweens& t = currentRotation;
    // The callback holds a plain pointer to this object's transform, so the tween must not outlive
    // the object.
    engine::Transform* self = &transform;
    auto tween = Tween::Value(gameObject, t.initialVector, t.finalVector, t.speed,
                              [self](engine::Vector3 e) { self->SetLocalEulerAngles(e); });
    ApplyCurve(tween, t.type);
}

void TweenerUI::ScaleAnimation() {
    const Tweens& t = currentScaling;
    auto tween = Tween::Scale(gameObject, t.finalVector, t.speed);
    ApplyCurve(tween, t.type);
}
