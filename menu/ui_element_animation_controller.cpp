/*
 * Places the element at its start position and scale on activation, then schedules the move and
 * the optional scaling after separate waits. Both use the same duration and the curve rules of
 * TweenerUI. Deactivation drops waiting calls and running tweens alike.
 */
#include "menu/ui_element_animation_controller.h"

#include "menu/tweener_ui.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

using engine::Tween;
using engine::Vector2;

void UIElementAnimationController::OnEnable() {
    engine::RectTransform::Of(gameObject).SetAnchoredPosition(static_cast<Vector2>(initialPosition));
    if (isAnimateScale) transform.SetLocalScale(initialScale);
    // A custom-moved element stays at initialPosition until other code calls MoveIntoScreen; its
    // scaling is still scheduled here.
    if (!isMoveCustom)
        Invoke("PositionAnimation", &UIElementAnimationController::PositionAnimation, positionStartWait);
    if (isAnimateScale)
        Invoke("ScaleAnimation", &UIElementAnimationController::ScaleAnimation, scalingStartWait);
}

void UIElementAnimationController::OnDisable() {
    CancelInvoke();
    Tween::KillAll(gameObject);
}

void UIElementAnimationController::MoveIntoScreen() {
    if (isRotate) {
        // 1080 degrees in 12 seconds is three full turns at 90 degrees per second.
        Tween::RotateAroundLocal(gameObject, engine::Vector3::Forward(), -1080.0f, 12.0f);
        return;
    }
    auto tween = Tween::MoveAnchored(engine::RectTransform::Of(gameObject),
                                     static_cast<Vector2>(finalPosition), speed);
    TweenerUI::ApplyCurve(tween, type);
}

void UIElementAnimationController::MoveOutFromScreen() {
    // Returns to the same initialPosition that OnEnable set.
    auto tween = Tween::MoveAnchored(engine::RectTransform::Of(gameObject),
                                     static_cast<Vector2>(initialPosition), speed);
    TweenerUI::ApplyCurve(tween, type);
}

void UIElementAnimationController::ScaleAnimation() {
    auto tween = Tween::Scale(gameObject, finalScale, speed);
    TweenerUI::ApplyCurve(tween, type);
}
