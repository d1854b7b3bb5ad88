/*
 * Adds this point to the player input's coverPoints after a delay, so lower indices are appended
 * first.
 */
#include "player/cover_point.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"
#include "player/input_control.h"

namespace Korvane::Player {

void CoverPoint::Awake() {
    mainCover.myTransform = &transform;
    // An index of 15 registers after 1.5 s.
    Invoke("Register", &CoverPoint::Register, prorityIndex / 10);
}

void CoverPoint::Register() {
    auto* controller = GameController::Instance();
    InputControl* input = controller ? controller->inputControl.Get() : nullptr;
    if (!input) {
        engine::Log::Error("CoverPoint: no player input to join; " + gameObject.name +
                           " stays off the cover path");
        // There is no second try.
        return;
    }
    input->coverPoints.emplace_back(this);
}

}  // namespace Korvane::Player
