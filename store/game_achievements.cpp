/*
 * Fills the achievements list once at Start: the main menu's profile is picked first, then
 * CreateItem makes a row for each of its entries.
 */
#include "store/game_achievements.h"

#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "store/achievement_item.h"

namespace Korvane::Achievements {

void GameAchievements::Start() {
    // The menu's profile replaces a preset manager; without a menu the preset one stays in use.
    if (auto* menu = MainMenuController::Instance(); menu && menu->mainMenuManager)
        manager = menu->mainMenuManager;
    CreateItem();
}

void GameAchievements::CreateItem() {
    if (!manager || !rowTemplate) {
        engine::Log::Error("GameAchievements: no profile or no row template; the list stays empty");
        return;
    }
    engine::Transform* parent = uiGroup ? &uiGroup->transform : &transform;
    // Taken by reference, so SetData receives the profile's own entry and not a copy made by the
    // loop.
    for (auto& entry : manager->gameAchievements) {
        engine::GameObject& row = engine::Instantiate(rowTemplate, parent);
        if (auto* item = row.GetComponent<AchievementItem>()) item->SetData(entry, manager);
        row.transform.SetLocalScale(engine::Vector3::One());
        row.SetActive(true);
    }
}

void GameAchievements::OnBackButtonClick() {
    if (auto* menu = MainMenuController::Instance()) menu->OnExitButtonClicked();
}

}  // namespace Korvane::Achievements
