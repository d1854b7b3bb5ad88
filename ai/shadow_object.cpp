/*
 * Adds the spawn point to the waves handler's list as it wakes; the handler must have registered
 * with the controller by then, or the point stays out.
 */
#include "ai/shadow_object.h"

#include "ai/waves_handler.h"
#include "core/game_controller.h"
#include "platform/runtime/log.h"

namespace Korvane::AI {

void ShadowObject::Awake() {
    auto* controller = GameController::Instance();
    WavesHandler* handler = controller ? controller->wavesHandler.Get() : nullptr;
    if (!handler) {
        engine::Log::Error("ShadowObject: '" + gameObject.name + "' finds no waves handler to join");
        return;
    }
    handler->waveEnemy.shadowList.emplace_back(this);
}

}  // namespace Korvane::AI
