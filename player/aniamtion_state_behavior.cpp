#include "player/aniamtion_state_behavior.h"

#include "platform/runtime/log.h"

namespace Korvane::Player {

void AniamtionStateBehavior::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ShowDrinkModel(true);
}

void AniamtionStateBehavior::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ShowDrinkModel(false);
}

void AniamtionStateBehavior::ShowDrinkModel(bool show) {
    if (animationType != "Drink") return;
    engine::Log::Info("I am here");
    // The drink model in the hand belongs to the player's inventory actions, which tell it
    // through GameController::ivAction->OnPlayerDrinkModel(show) once they exist.
    (void)show;
}

}  // namespace Korvane::Player
