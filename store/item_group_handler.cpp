/*
 * Builds a tab's cards and moves between them. Start copies the store's records of this group,
 * makes a card for each and sets dataFetched; Navigate then changes currentGunIndex, slides the
 * cards' parent and lets updateButtonsInfo pass the new index to the arrows and cards. The index
 * in weapons, the index given to the card and its place on screen are the same number.
 */
#include "store/item_group_handler.h"

#include <algorithm>
#include <string>

#include "inventory/details.h"
#include "menu/main_menu_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "store/inventory_store.h"
#include "store/item_models.h"
#include "store/store_item.h"

using engine::Log;

namespace Korvane::Store {

namespace {
const char* GroupName(Generic::InventoryGroup group) {
    switch (group) {
        case Generic::InventoryGroup::Weapon:
            return "Weapon";
        case Generic::InventoryGroup::Kits:
            return "Kits";
        case Generic::InventoryGroup::Equipment:
            return "Equipment";
        case Generic::InventoryGroup::Survival:
            return "Survival";
        case Generic::InventoryGroup::MeleeWeapon:
            return "MeleeWeapon";
        case Generic::InventoryGroup::Explosives:
            return "Explosives";
    }
    // Reached just by a value outside the named groups.
    return "Unknown";
}
}  // namespace

engine::Ref<ItemGroupHandler> ItemGroupHandler::_instance;

ItemGroupHandler* ItemGroupHandler::Instance() {
    return engine::CachedInstance(_instance, true);
}

void ItemGroupHandler::Start() {
    if (!_instance) _instance = this;
    if (navigateNextButton) navigateNextButton->onClick.AddListener(this, &ItemGroupHandler::NavigateNext);
    if (navigatePreviousButton)
        navigatePreviousButton->onClick.AddListener(this, &ItemGroupHandler::NavigatePrevious);
    // A store or menu that is already set is kept; the shared instance is the fallback. The store
    // must be known before the records are copied from it.
    if (!weaponStore) weaponStore = InventoryStore::Instance();
    if (!mainMenu) mainMenu = MainMenuController::Instance();
    allWeapons.clear();
    if (weaponStore)
        for (auto* record : weaponStore->allWeaponsList)
            if (record->uiGroup == ivGroup) allWeapons.push_back(record);
    engine::Transform* parent = buttonsParent ? &buttonsParent->transform : &transform;
    // Without a template the loop makes no cards, though allWeapons stays filled.
    for (std::size_t i = 0; i < allWeapons.size() && cardTemplate; ++i) {
        engine::GameObject& cardObject = engine::Instantiate(cardTemplate, parent);
        auto* card = cardObject.GetComponent<StoreItem>();
        if (!card) {
            Log::Error("ItemGroupHandler: the card template makes no store card");
            // Stopping here, not skipping, keeps the card indices free of gaps.
            break;
        }
        card->SetData(static_cast<int>(i), *allWeapons[i], this);
        // Must come before SetModel, which looks the model up by this object name.
        cardObject.name = std::string(Generic::Name(allWeapons[i]->type));
        SetModel(*card);
        auto& rect = engine::RectTransform::Of(cardObject);
        // With a gap of 700, cards 0, 1 and 2 sit at y 0, 700 and 1400. Navigate moves the parent
        // to minus the same product, so at index 2 it stands at -1400 and card 2 lands at 0.
        rect.SetAnchoredPosition({rect.AnchoredPosition().x, itemGap * static_cast<float>(i)});
        weapons.push_back(card);
    }
    // Until this is set, OnEnable leaves the arrows alone, as there are no cards to count yet.
    dataFetched = true;
    updateButtonsInfo();
    if (allWeapons.empty())
        Log::Error(std::string(GroupName(ivGroup)) + " Weapons count is zero in inventory");
}

void ItemGroupHandler::OnEnable() {
    if (dataFetched) updateButtonsInfo();
    if (!engine::Prefs::HasKey("UserFirstTime")) engine::Prefs::SetInt("UserFirstTime", 0);
}

void ItemGroupHandler::SetModel(StoreItem& card) {
    // Assigned just on a hit, so a model the card already has is not overwritten by a failed
    // search.
    if (weaponStore && weaponStore->itemModels)
        if (auto* model = weaponStore->itemModels->Find(ivGroup, card.gameObject.name))
            card.itemModel = model;
    if (!card.itemModel) Log::Info("No Model found in " + card.gameObject.name);
}

void ItemGroupHandler::PlayClick() {
    if (mainMenu && mainMenu->btnClick && mainMenu->btnClick->clip) mainMenu->btnClick->Play();
}

void ItemGroupHandler::NavigateNext() {
    Navigate(1);
}

void ItemGroupHandler::NavigatePrevious() {
    Navigate(-1);
}

void ItemGroupHandler::Navigate(int step) {
    PlayClick();
    // At least 0, because std::clamp needs a lower bound that is not above the upper one, and an
    // empty tab would give -1. With three cards last is 2, so a step on from index 2 stays at 2.
    const int last = std::max(0, static_cast<int>(weapons.size()) - 1);
    currentGunIndex = std::clamp(currentGunIndex + step, 0, last);
    if (buttonsParent) {
        // Ends a slide still running before the next starts. The target height comes from the
        // index and not from the current height, so quick clicks don't add up an error.
        engine::Tween::KillAll(buttonsParent->gameObject);
        engine::Tween::MoveAnchored(
            *buttonsParent,
            {buttonsParent->AnchoredPosition().x, -itemGap * static_cast<float>(currentGunIndex)}, 0.4f)
            .SetEase(engine::Ease::EaseOutBack);
    }
    updateButtonsInfo();
}

void ItemGroupHandler::updateButtonsInfo() {
    const int count = static_cast<int>(weapons.size());
    // With three cards, index 0 disables the previous arrow and index 2 the next one, as 2 + 1
    // equals the count. A single card or none disables both.
    if (count >= 2) {
        if (navigatePreviousButton) navigatePreviousButton->interactable = currentGunIndex != 0;
        if (navigateNextButton) navigateNextButton->interactable = currentGunIndex + 1 != count;
        for (auto& card : weapons)
            if (card) card->setUpNewIndex(currentGunIndex);
        return;
    }
    if (navigatePreviousButton) navigatePreviousButton->interactable = false;
    if (navigateNextButton) navigateNextButton->interactable = false;
    if (count == 1 && weapons[0]) weapons[0]->setUpNewIndex(0);
}

void ItemGroupHandler::doneSelection() {
    PlayClick();
    gameObject.SetActive(false);
}

}  // namespace Korvane::Store
