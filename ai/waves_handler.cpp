#include "ai/waves_handler.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"

namespace Korvane::AI {

void WavesHandler::Awake() {
    if (auto* controller = GameController::Instance()) controller->wavesHandler = this;
}

void WavesHandler::EnemyKilled() {
    ++killed;
    static bool told = false;
    if (!told) {
        told = true;
        engine::Log::Warning("WavesHandler: the waves and the level's kill count are not built yet");
    }
}

}  // namespace Korvane::AI
