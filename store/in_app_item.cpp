/*
 * Shows one store card and carries its purchase through. Buy subscribes to the ads manager's
 * result event and starts the purchase; the callback credits the reward on a match, shows the
 * notice and unsubscribes. Credit is the one place that changes the profile.
 */
#include "store/in_app_item.h"

#include <cstdio>

#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "store/progress_text.h"

using engine::Log;

namespace Korvane::InAppStore {

std::string InAppItem::PriceText(float price) {
    // The longest float prints 39 digits before the point; with a sign, ".00", the two blanks, the
    // dollar sign and the terminator that is 47 bytes, so 48 are enough.
    char out[48];
    std::snprintf(out, sizeof out, "%.2f  $", static_cast<double>(price));
    return out;
}

std::string InAppItem::PurchaseNotice() const {
    return "You Successfuly purchased  " + std::to_string(myData.reward) + " " +
           InAppStore::Name(myData.typeOfReward);
}

void InAppItem::SetValue() {
    if (titleText) titleText->text = myData.title;
    if (rewardText) rewardText->text = Korvane::Store::ProgressText::Padded(myData.reward, 2);
    if (priceText) priceText->text = PriceText(myData.defaultPrice);
    if (rewardImage) {
        rewardImage->sprite = myData.rewardSprite;
        rewardImage->SetNativeSize();
    }
}

void InAppItem::Buy() {
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    // Subscribed before the purchase starts, so a result delivered during the call still reaches
    // this card.
    ads->OnItemPurchased.Add(this, &InAppItem::BuyButtonCallBack);
    ads->PurchaseProduct(myData.sku);
    ads->SetEvent("Inapp Button Click :" + myData.sku);
}

void InAppItem::BuyButtonCallBack(bool result, std::string sku) {
    // The sku is compared because the event names the product it is about, and just this card's
    // product may pay here.
    if (result && sku == myData.sku) {
        Credit(myData.typeOfReward, myData.reward);
        ShowNotice();
    }
    if (auto* ads = AdsManager::Instance()) ads->OnItemPurchased.Remove(this, &InAppItem::BuyButtonCallBack);
}

void InAppItem::SetCash(int cash) {
    Credit(TypeOfReward::Cash, cash);
    ShowNotice();
}

void InAppItem::Credit(TypeOfReward type, int amount) {
    auto* menu = MainMenuController::Instance();
    // The menu's profile comes first; `profile` serves when there is no menu or the menu has none.
    MainMenuManager* target = menu && menu->mainMenuManager ? menu->mainMenuManager : profile;
    if (!target) {
        Log::Error("InAppItem: no profile; " + std::to_string(amount) + " " + InAppStore::Name(type) +
                   " are not credited");
        return;
    }
    if (type == TypeOfReward::Coin)
        target->addCoins(amount);
    else
        target->addCash(amount);
    target->SaveNow();
    if (menu) menu->updateDollarsText();
}

void InAppItem::ShowNotice() {
    if (auto* ads = AdsManager::Instance())
        ads->ShowPopUp("InApp", myData.title, "Collect", "", PurchaseNotice(), nullptr);
}

}  // namespace Korvane::InAppStore
