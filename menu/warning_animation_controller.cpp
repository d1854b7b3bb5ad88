/*
 * Repeats a scale pop from 0.6 to full size, starting 0.8 seconds after activation.
 */
#include "menu/warning_animation_controller.h"

#include "platform/tween/tween.h"

void WarningAnimationController::OnEnable() {
    InvokeRepeating("animate", &WarningAnimationController::animate, 0.8f, 0.8f);
}

void WarningAnimationController::OnDisable() {
    CancelInvoke("animate");
}

void WarningAnimationController::animate() {
    // Ends an earlier tween first, so two never drive the scale together.
    engine::Tween::KillAll(gameObject);
    transform.SetLocalScale({0.6f, 0.6f, 0.6f});
    engine::Tween::Scale(gameObject, engine::Vector3::One(), 0.2f).SetEase(engine::Ease::EaseOutBack);
}
