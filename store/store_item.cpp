/*
 * Binds one store card to a shared item record and carries out its purchases. SetData keeps the
 * record and fills the widgets; later actions change that record and refresh the widgets
 * concerned. A cash action asks CanPay first, then changes the record and ends in Spent, which
 * takes the price and saves. CanPay is more than a test: on a shortage of cash it opens the
 * no-cash panel.
 */
#include "store/store_item.h"

#include <cmath>

#include "inventory/details.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "store/inventory_store.h"
#include "store/item_group_handler.h"
#include "store/item_models.h"
#include "store/no_cash_panel.h"
#include "store/progress_text.h"

using engine::Log;

namespace Korvane::Store {

namespace {
// Null while there is no menu controller, so a caller checks the result or relies on CanPay having
// done so.
MainMenuManager* Profile() {
    auto* menu = MainMenuController::Instance();
    return menu ? menu->mainMenuManager : nullptr;
}
}  // namespace

std::string StoreItem::ThreeDigits(int value) {
    return ProgressText::Padded(value, 3);
}

std::string StoreItem::TwoDigits(float value) {
    // llround takes halves away from zero, so an amount of 2.5 prints as 03.
    return ProgressText::Padded(std::llround(value), 2);
}

void StoreItem::SetData(int _gunIndex, Korvane::Inventory::Details& record, ItemGroupHandler* handler) {
    gunIndex = _gunIndex;
    itemDetail = &record;
    groupHandler = handler;
    SetWeaponData();
}

void StoreItem::SetWeaponData() {
    if (!itemDetail) return;
    const auto& d = *itemDetail;
    if (weaponNameText) weaponNameText->text = std::string(Generic::Name(d.type));
    if (shortDetailsText) shortDetailsText->text = d.weaponShortDetails;
    if (addItemPriceText) addItemPriceText->text = ThreeDigits(d.priceInCash);
    if (amounText) amounText->text = TwoDigits(d.amount);
    if (addAmountText) addAmountText->text = TwoDigits(d.pickAmount);
    if (amountTitleText) amountTitleText->text = d.amountTitle;
    if (itemIconImage) itemIconImage->sprite = d.ivSprite;
    if (cashPrice) cashPrice->text = std::to_string(d.priceInCash);
    if (d.purchased) ShowOwned();
    // ShowOwned already does this for owned items; the call here serves the rest, such as kits
    // that can be topped up without being owned.
    ShowTopUp();
    SetSpecification();
    if (groupHandler && groupHandler->hasInApp) SetLocalizePrice();
    if (localizedPrice) localizedPrice->text = "On Video";
}

void StoreItem::SetSpecification() {
    if (!itemDetail) return;
    // The bars are full at 100 damage and 60 rounds: a damage of 45 fills 0.45 of the bar, a clip
    // of 30 fills half.
    if (damageBar) damageBar->SetFillAmount(itemDetail->damageValue / 100.0f);
    if (ammoPerClipBar) ammoPerClipBar->SetFillAmount(static_cast<float>(itemDetail->ammoPerClip) / 60.0f);
}

void StoreItem::SetLocalizePrice() {
    if (AdsManager::Instance() && itemDetail) Log::Info("Sku :" + itemDetail->inappSKU);
}

void StoreItem::ShowOwned() {
    if (buyViaCash) buyViaCash->SetActive(false);
    if (buyViaInApp) buyViaInApp->SetActive(false);
    if (selectedText) selectedText->SetActive(true);
    ShowTopUp();
}

// Amounts are topped up for kits and the like, and for weapons once they are owned.
void StoreItem::ShowTopUp() {
    if (!addItemButton || !itemDetail) return;
    const auto& d = *itemDetail;
    addItemButton->gameObject.SetActive(d.isAmount &&
                                        (d.purchased || d.uiGroup != Generic::InventoryGroup::Weapon));
}

void StoreItem::OnEnable() {
    // The record is shared and may have been marked as purchased while this card was inactive.
    if (itemDetail && itemDetail->purchased) ShowOwned();
}

void StoreItem::OnDisable() {
    if (itemModel) itemModel->SetActive(false);
}

// The card whose index matches shows its model and becomes the store's current item; a card that
// does not match only hides its model.
void StoreItem::setUpNewIndex(int index) {
    const bool inView = index == gunIndex;
    if (itemModel) itemModel->SetActive(inView);
    if (inView)
        if (auto* store = InventoryStore::Instance()) store->currentStoreItem = this;
}

bool StoreItem::CanPay() {
    auto* profile = Profile();
    if (!profile || !itemDetail) {
        Log::Error("StoreItem: no profile or no record; nothing is bought");
        return false;
    }
    // Cash equal to the price is enough.
    if (profile->GetTotalCashCount() >= itemDetail->priceInCash) return true;
    auto* store = InventoryStore::Instance();
    if (store && store->noCashPanel) {
        // The panel's OnEnable hides currentScreen, so the tab is handed over before the panel is
        // activated.
        if (auto* panel = store->noCashPanel->GetComponent<NoCashPanel>())
            panel->currentScreen = groupHandler.Get();
        store->noCashPanel->SetActive(true);
        // NoCashPanel::DisablePanel shows the models again.
        if (store->itemModels) store->itemModels->gameObject.SetActive(false);
    } else {
        Log::Error("StoreItem: not enough cash and no no-cash panel to offer more");
    }
    return false;
}

// Call only after CanPay has returned true, because neither the profile nor the record is checked
// here. The save follows the deduction, so the reduced balance is what gets stored.
void StoreItem::Spent() {
    auto* profile = Profile();
    profile->consumeCash(itemDetail->priceInCash);
    profile->SaveNow();
    if (auto* menu = MainMenuController::Instance()) menu->showSpendCurrencyParticles();
}

void StoreItem::PurchaseViaCash() {
    if (itemDetail && itemDetail->purchased) return;  // never paid for twice
    if (!CanPay()) return;
    Log::Info("purchase Gun");
    // The grant comes before Spent, so the save made there follows both the grant and the payment.
    OnPurchaseAction();
    Spent();
}

void StoreItem::OnAddItemClick() {
    if (!CanPay()) return;
    Log::Info("Add Item");
    // A true result from CanPay has already ruled out a null record.
    itemDetail->picked = true;
    itemDetail->amount += itemDetail->pickAmount;
    if (amounText) amounText->text = TwoDigits(itemDetail->amount);
    Spent();
}

void StoreItem::PurchaseViaInApp() {
    auto* ads = AdsManager::Instance();
    if (!ads || !itemDetail) return;
    // Registered before the request, so that an answer given during PurchaseProduct is not missed;
    // OnPurchased removes the listener.
    ads->OnItemPurchased.Add(this, &StoreItem::OnPurchased);
    ads->PurchaseProduct(itemDetail->inappSKU);
    Log::Info("weapon : " + itemDetail->inappSKU);
}

// Only this card's own product is granted: a report for another card's purchase is not ours.
void StoreItem::OnPurchased(bool result, std::string product) {
    if (result && itemDetail && product == itemDetail->inappSKU) OnPurchaseAction();
    if (auto* ads = AdsManager::Instance()) ads->OnItemPurchased.Remove(this, &StoreItem::OnPurchased);
}

void StoreItem::OnPurchaseAction() {
    if (groupHandler) groupHandler->PlayClick();
    if (!itemDetail) return;
    engine::Prefs::SetInt(itemDetail->inappSKU, 1);
    itemDetail->purchased = true;
    itemDetail->amount = itemDetail->pickAmount;
    if (amounText) amounText->text = TwoDigits(itemDetail->amount);
    ShowOwned();
}

void StoreItem::selectWeapon() {
    Log::Info("selectWeapon");
    OnPurchaseAction();
}

}  // namespace Korvane::Store
