/*
 * Holds the screen's two ways out, through the main menu or by hiding its own object, and a lookup
 * of reward groups.
 */
#include "store/in_app_store.h"

#include "menu/main_menu_controller.h"
#include "platform/runtime/log.h"

namespace Korvane::InAppStore {

// The result points into rewardGroups, so adding groups can leave it dangling.
RewardGroup* InAppStore::getRewardGroup(TypeOfReward type) {
    for (auto& group : rewardGroups)
        if (group.type == type) return &group;
    engine::Log::Info(std::string("add item Group ") + Korvane::InAppStore::Name(type));
    return nullptr;
}

void InAppStore::OnBackButtonClick() {
    if (auto* menu = MainMenuController::Instance()) menu->OnBackToMainMenu();
}

void InAppStore::OnExitButtonClick() {
    gameObject.SetActive(false);
}

}  // namespace Korvane::InAppStore
