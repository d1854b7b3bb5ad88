/*
 * Turns entering and leaving an animator state into showing and hiding the drink model, which the
 * level controller's inventory actions carry out.
 */
#include "player/aniamtion_state_behavior.h"

#include "core/game_controller.h"
#include "inventory/player_inventory_action.h"
#include "platform/runtime/log.h"

namespace Korvane::Player {

void AniamtionStateBehavior::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ShowDrinkModel(true);
}

void AniamtionStateBehavior::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ShowDrinkModel(false);
}

void AniamtionStateBehavior::ShowDrinkModel(bool show) {
    // An exact match; states of another type change nothing.
    if (animationType != "Drink") return;
    engine::Log::Info("I am here");
    // The bottle in the hand belongs to the player's inventory actions.
    auto* controller = GameController::Instance();
    // Without a controller or its inventory actions the call does nothing.
    if (auto* actions = controller ? controller->ivAction.Get() : nullptr) actions->OnPlayerDrinkModel(show);
}

}  // namespace Korvane::Player
