/*
 * Paints the image opaque black on enabling, then lowers its alpha each frame until the image is
 * clear.
 */
#include "menu/fade_out_controller.h"

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"

void FadeOutController::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Warning("FadeOutController on '" + gameObject.name + "' has no image");
        return;
    }
    image->color = engine::Color::Black();
    StartCoroutine(Fade(image));
}

engine::Routine FadeOutController::Fade(engine::Ref<engine::Image> image) {
    // MoveTowards lands exactly on 0, which lets this comparison end the loop.
    while (image && image->color.a != 0) {
        co_await engine::NextFrame();
        if (!image) co_return;
        image->color.a = engine::Mathf::MoveTowards(image->color.a, 0, kRate * engine::Time::DeltaTime());
    }
}
