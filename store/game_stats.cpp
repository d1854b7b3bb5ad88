/*
 * Fills the statistics list once at Start, after choosing the profile to read; the rows get their
 * entries as const, and no manager is passed along with them.
 */
#include "store/game_stats.h"

#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "store/item_stats.h"

namespace Korvane::Statistics {

void GameStats::Start() {
    if (auto* menu = MainMenuController::Instance(); menu && menu->mainMenuManager)
        manager = menu->mainMenuManager;
    CreateItem();
}

void GameStats::CreateItem() {
    // Both are needed before the first row: the profile supplies the entries and the template the
    // objects.
    if (!manager || !rowTemplate) {
        engine::Log::Error("GameStats: no profile or no row template; the list stays empty");
        return;
    }
    engine::Transform* parent = uiGroup ? &uiGroup->transform : &transform;
    for (const auto& entry : manager->gameStats) {
        engine::GameObject& row = engine::Instantiate(rowTemplate, parent);
        if (auto* item = row.GetComponent<ItemStats>()) item->SetData(entry);
        row.transform.SetLocalScale(engine::Vector3::One());
        // Shown last, once its data and scale are set.
        row.SetActive(true);
    }
}

void GameStats::OnBackButtonClick() {
    if (auto* menu = MainMenuController::Instance()) menu->OnExitButtonClicked();
}

}  // namespace Korvane::Statistics
