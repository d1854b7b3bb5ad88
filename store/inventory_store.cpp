/*
 * Runs the tabs of the weapon store. Awake gathers the records that belong to some tab, and the
 * tabs later take their own from that list, so it has to be filled before a tab's Start. Opening
 * the screen selects the first tab; from then on OpenWeaponPanel keeps selectedWeaponPanel, the
 * visible tab and the button highlights in step.
 */
#include "store/inventory_store.h"

#include <string>

#include "inventory/inventory_detail.h"
#include "menu/main_menu_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/storage/prefs.h"
#include "services/ads_manager.h"
#include "store/item_group_handler.h"
#include "store/item_models.h"

using engine::Log;

namespace Korvane::Store {

engine::Ref<InventoryStore> InventoryStore::_instance;

InventoryStore* InventoryStore::Instance() {
    return engine::CachedInstance(_instance, true);
}

void InventoryStore::Awake() {
    // The first store keeps the slot; a later one leaves it alone while the first still exists.
    if (!_instance) _instance = this;
    if (!inventory)
        if (auto* menu = MainMenuController::Instance()) inventory = menu->ivDetail;
    // The list holds pointers to the inventory's own records, so those must stay in place while
    // the store uses them. A record is added once per matching tab, so two tabs of the same group
    // would list it twice.
    if (inventory)
        for (auto& record : inventory->ivList)
            for (const auto& tab : itemGroupHandlers)
                if (tab && record.uiGroup == tab->ivGroup) allWeaponsList.push_back(&record);
    if (allWeaponsList.empty()) Log::Error("Weapon count is zero");
}

void InventoryStore::OnEnable() {
    if (noCashPanel) noCashPanel->SetActive(false);
    // Written just when absent, so a value saved earlier survives each opening.
    if (!engine::Prefs::HasKey("FirstTime")) engine::Prefs::SetInt("FirstTime", 0);
    if (itemModels) itemModels->gameObject.SetActive(true);
    // With -1 as the open tab, the call below can't take its early return for an unchanged index,
    // and tab 0 is shown again after OnDisable hid it.
    selectedWeaponPanel = -1;
    OpenWeaponPanel(0);
}

void InventoryStore::OnDisable() {
    for (auto& tab : itemGroupHandlers)
        if (tab) tab->gameObject.SetActive(false);
}

void InventoryStore::OpenWeaponPanel(int weaponsPanelIndex) {
    if (weaponsPanelIndex == selectedWeaponPanel) return;
    const int count = static_cast<int>(itemGroupHandlers.size());
    if (weaponsPanelIndex < 0 || weaponsPanelIndex >= count) {
        Log::Error("InventoryStore: there is no tab " + std::to_string(weaponsPanelIndex));
        return;
    }
    // False for the -1 set on opening, when there is no previous tab to hide.
    if (selectedWeaponPanel >= 0 && selectedWeaponPanel < count)
        if (auto& open = itemGroupHandlers[static_cast<std::size_t>(selectedWeaponPanel)])
            open->gameObject.SetActive(false);
    if (auto& tab = itemGroupHandlers[static_cast<std::size_t>(weaponsPanelIndex)])
        tab->gameObject.SetActive(true);
    selectedWeaponPanel = weaponsPanelIndex;
    // The highlight list may be shorter than the tab list, so it needs a bounds check of its own.
    if (weaponsPanelIndex < static_cast<int>(listOfGroupButtons.size())) {
        for (auto& highlight : listOfGroupButtons)
            if (highlight) highlight->SetActive(false);
        if (auto& highlight = listOfGroupButtons[static_cast<std::size_t>(weaponsPanelIndex)])
            highlight->SetActive(true);
    }
}

void InventoryStore::WatchVideo(bool) {
    if (auto* ads = AdsManager::Instance()) ads->ShowRewardedVideo(RewardType::InApps, 1);
}

void InventoryStore::AddGrenade(bool isFlash, int amount) {
    Log::Info(std::string("bool is : ") + (isFlash ? "True" : "False") +
              "amount is : " + std::to_string(amount));
}

void InventoryStore::OffEffect() {
    if (noVideoEffect) noVideoEffect->SetActive(false);
}

}  // namespace Korvane::Store
