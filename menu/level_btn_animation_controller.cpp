/*
 * Two routines start each other in turn, one lowering the alpha and one raising it, for as long as
 * the image exists.
 */
#include "menu/level_btn_animation_controller.h"

#include "platform/runtime/time.h"
#include "platform/ui/image.h"

void LevelBtnAnimationController::OnEnable() {
    image_ = GetComponent<engine::Image>();
    if (image_) StartCoroutine(Dim());
}

// From full alpha the way down is 0.7 at 1.5 per second, so a whole pulse lasts a little under a
// second.
engine::Routine LevelBtnAnimationController::Dim() {
    while (image_ && image_->color.a != kDim) {
        image_->color.a =
            engine::Mathf::MoveTowards(image_->color.a, kDim, kRate * engine::Time::DeltaTime());
        co_await engine::NextFrame();
    }
    if (image_) StartCoroutine(Brighten());
}

engine::Routine LevelBtnAnimationController::Brighten() {
    while (image_ && image_->color.a != 1.0f) {
        image_->color.a =
            engine::Mathf::MoveTowards(image_->color.a, 1.0f, kRate * engine::Time::DeltaTime());
        co_await engine::NextFrame();
    }
    if (image_) StartCoroutine(Dim());
}
