/*
 * Slides the panel to anchored zero in 0.25 s, which fits in before FreezeTime stops the game at
 * 0.3 s.
 */
#include "hud/game_completed.h"

#include "platform/runtime/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace Korvane::GamePlay {

engine::Routine GameCompleted::Action() {
    if (engine::RectTransform* panel = popUp.Get()) {
        engine::Tween::Value(
            panel->gameObject, [panel] { return engine::Vector3(panel->AnchoredPosition()); },
            engine::Vector3::Zero(), 0.25f,
            [panel](engine::Vector3 p) {
                panel->SetAnchoredPosition({p.x, p.y});
            })
            .SetEase(engine::Ease::EaseInOutBack);
    } else {
        engine::Log::Error("GameCompleted: no popUp panel to slide in");
    }
    // Reached with or without a panel, so the game freezes even when there is nothing to slide.
    co_await FreezeTime();
}

}  // namespace Korvane::GamePlay
