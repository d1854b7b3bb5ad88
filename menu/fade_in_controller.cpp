/*
 * Sets the graphic's alpha to zero on enabling and raises it frame by frame to 1, which takes
 * about 1.1 s at 0.9 per second.
 */
#include "menu/fade_in_controller.h"

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void FadeInController::OnEnable() {
    engine::Graphic* graphic = nullptr;
    if ((image = GetComponent<engine::Image>()))
        graphic = image.Get();
    else if ((text = GetComponent<engine::Text>()))
        graphic = text.Get();
    if (!graphic) {
        engine::Log::Warning("FadeInController on '" + gameObject.name + "' has neither an image nor a text");
        return;
    }
    col = graphic->color;
    col.a = 0;
    targetAlpha = 1;
    graphic->color = col;
    StartCoroutine(Fade(graphic));
}

// MoveTowards stops exactly on the target, so the float comparison ends the loop. The graphic is
// tested again after each wait because it may be destroyed meanwhile.
engine::Routine FadeInController::Fade(engine::Ref<engine::Graphic> graphic) {
    while (graphic && col.a != targetAlpha) {
        co_await engine::NextFrame();
        if (!graphic) co_return;
        col.a = engine::Mathf::MoveTowards(col.a, targetAlpha, kRate * engine::Time::DeltaTime());
        graphic->color = col;
    }
}
