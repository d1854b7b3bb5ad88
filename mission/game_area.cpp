/*
 * Carries the on or off state of the current waves over to this zone's own handler, and sets the
 * default pickups to the opposite.
 */
#include "mission/game_area.h"

#include "ai/waves_handler.h"
#include "core/game_controller.h"
#include "mission/mission_handler.h"
#include "platform/runtime/log.h"

namespace Korvane::Area {

void GameArea::OnEnterAction() {
    AI::WavesHandler* waves = handler.Get();
    if (!waves) return;
    auto* controller = GameController::Instance();
    Mission::MissionHandler* missions = controller ? controller->missionHandler.Get() : nullptr;
    if (AI::WavesHandler* current = controller ? controller->wavesHandler.Get() : nullptr) {
        // Read before switching off, so the state also survives when the current handler is this
        // zone's own.
        isActive = current->gameObject.ActiveSelf();
        current->gameObject.SetActive(false);
    } else {
        // With no waves to copy from, they run unless a mission does; without a mission handler
        // they run.
        isActive = missions ? !missions->hasMission : true;
    }
    waves->gameObject.SetActive(isActive);
    if (missions) missions->DefaultPickUps(!isActive);
    engine::Log::Info("I am here");
}

}  // namespace Korvane::Area
