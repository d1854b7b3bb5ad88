#include "ai/enemy.h"

#include "core/game_controller.h"
#include "platform/runtime/log.h"
#include "player/fps_player.h"

namespace Korvane::AI {

void Enemy::Awake() {
    SetAnimator(GetComponent<engine::Animator>());
    // Before the player has landed there is none; the soldier looks again when it needs one.
    if (auto* controller = GameController::Instance()) fpsPlayer = controller->fpsPlayer;
    if (auto* fps = fpsPlayer.Get()) player = &fps->transform;
    SetUpAI();
    StartAI();
}

void Enemy::StartAI() {
    if (currentBehavior == Behaviour::CoverAttack) return;
    static bool told = false;
    if (!told) {
        told = true;
        engine::Log::Warning("Enemy.StartAI: the behaviour state machines are not built yet; soldiers stand");
    }
}

}  // namespace Korvane::AI
