/*
 * On the player's first entry with an input control available, marks the level as a cover path and
 * hands over to the input's StartPath.
 */
#include "content/cover_path_trigger.h"

#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/physics/collider.h"
#include "platform/runtime/log.h"
#include "player/input_control.h"

namespace korvane::content {

void CoverPathTrigger::OnTriggerEnter(engine::Collider& other) {
    if (started || other.gameObject.tag != "Player") return;
    auto* controller = Korvane::GameController::Instance();
    auto* input = controller ? controller->inputControl.Get() : nullptr;
    if (!input) {
        engine::Log::Error("CoverPathTrigger: no player input; the cover path does not start");
        return;
    }
    // Set only after the input is found, so an entry that fails leaves the trigger ready for the
    // next one.
    started = true;
    controller->pathType = Korvane::Generic::PathType::Cover;
    if (auto* hud = controller->uiController.Get())
        if (auto* next = hud->transform.Find("NextCoverButton")) next->gameObject.SetActive(true);
    engine::Log::Info("CoverPathTrigger: the cover path starts");
    input->StartPath();
}

}  // namespace korvane::content
