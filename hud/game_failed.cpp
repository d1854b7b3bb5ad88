#include "hud/game_failed.h"

#include "platform/input/screen.h"
#include "platform/runtime/log.h"
#include "platform/tween/tween.h"

namespace Korvane::GamePlay {

engine::Routine GameFailed::Action() {
    if (transform.ChildCount() > 0) {
        // UI world space is screen pixels; each half is a whole number of them.
        engine::Vector3 centre(static_cast<float>(engine::Screen::Width() / 2),
                               static_cast<float>(engine::Screen::Height() / 2), 0);
        engine::Tween::Move(transform.GetChild(0)->gameObject, centre, 0.25f)
            .SetEase(engine::Ease::EaseInOutBack);
    } else {
        engine::Log::Error("GameFailed: no panel to move in");
    }
    co_await FreezeTime();
}

}  // namespace Korvane::GamePlay
