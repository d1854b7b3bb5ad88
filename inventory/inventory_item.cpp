/*
 * Fills an item entry from its shared record and carries out what its button does: use, pick, or
 * offer more when empty. Uses and picks are handed to InventorySystem, which publishes them, while
 * a finished video or a purchase adds to the record directly. An offer subscribes this entry to
 * the dialog's shared button events, and either choice unsubscribes both handlers before going on.
 * The record pointer must outlive the entry.
 */
#include "inventory/inventory_item.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/dialog.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "inventory/inventory_system.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Korvane::Inventory {

namespace {
// At least two digits, as the amount counters print.
std::string TwoDigits(float value) {
    char out[32];
    // Rounds to the nearest whole number, halves away from zero: 7 gives "07", 2.5 gives "03" and
    // 125 stays "125".
    std::snprintf(out, sizeof out, "%02lld", static_cast<long long>(std::llround(value)));
    return out;
}
}  // namespace

void InventoryItem::ItemDetail::Show(float shownAmount, bool nativeSize) {
    if (!detail) return;
    if (titleText) titleText->text = std::string(Generic::Name(detail->type));
    if (ammountText) ammountText->text = TwoDigits(shownAmount);
    if (ammountTitleText) ammountTitleText->text = detail->amountTitle;
    if (iconImage) {
        iconImage->sprite = detail->ivSprite;
        if (nativeSize) iconImage->SetNativeSize();
    }
    // With nothing to count, the number and its title are hidden while the name and icon remain.
    bool showAmount = shownAmount > 0;
    if (ammountText) ammountText->gameObject.SetActive(showAmount);
    if (ammountTitleText) ammountTitleText->gameObject.SetActive(showAmount);
}

void InventoryItem::ItemDetail::SetDetail() {
    if (detail) Show(detail->amount, true);
}

void InventoryItem::ItemDetail::SetPickUpDetail() {
    // Shows the gain of one pick rather than the amount held, and leaves the image at its present
    // size.
    if (detail) Show(detail->pickAmount, false);
}

void InventoryItem::SetDetail(Details& parameter) {
    // The texts are filled once from the record, so a later change to it appears only after
    // another call like this one.
    itemDetail.detail = &parameter;
    itemDetail.SetDetail();
}

void InventoryItem::SetPickDetail(Details& parameter) {
    itemDetail.detail = &parameter;
    itemDetail.SetPickUpDetail();
}

Generic::InventoryType InventoryItem::getType() const {
    return itemDetail.detail ? itemDetail.detail->type : Generic::InventoryType::None;
}

bool InventoryItem::IsAvailable() const {
    const Details* d = itemDetail.detail;
    // Either flag is enough: an owned item stays available when it is not marked as picked.
    return d && (d->purchased || d->picked);
}
float InventoryItem::getTotalAmount() const {
    return itemDetail.detail ? itemDetail.detail->amount : 0;
}
bool InventoryItem::isReuse() const {
    return itemDetail.detail && itemDetail.detail->isReuse;
}
bool InventoryItem::isWatchVideo() const {
    return itemDetail.detail && itemDetail.detail->isWatchVideo;
}
bool InventoryItem::isDirectApply() const {
    return itemDetail.detail && itemDetail.detail->isDirectApply;
}
std::string InventoryItem::getSKU() const {
    return itemDetail.detail ? itemDetail.detail->inappSKU : std::string();
}
float InventoryItem::getUseAmount() const {
    const Details* d = itemDetail.detail;
    // With a pickAmount of 30, holding 90 uses 30 and holding 10 uses 10, so a use does not ask
    // for more than is there.
    return d ? std::min(d->amount, d->pickAmount) : 0;
}

std::string InventoryItem::AddedText(float amount) {
    char digits[32];
    // Gives the shortest digits that read back as the same float, so 2.5 prints "2.5"; the
    // to_string fallback would print "2.500000".
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, amount);
    std::string shortest = ec == std::errc() ? std::string(digits, end) : std::to_string(amount);
    return shortest + " Is Added in Your Inventory";
}

void InventoryItem::Use() {
    if (!IsAvailable()) return;
    auto* inventory = InventorySystem::Instance();
    // A reusable item at 0 is still published, with an amount of 0: nothing is subtracted, but a
    // weapon still gets its quick slot.
    if (getTotalAmount() > 0 || isReuse()) {
        if (inventory) inventory->OnInventoryItemUse(getType(), getUseAmount());
    } else if (isWatchVideo()) {
        OpenOffer(std::string(Generic::Name(getType())) + " Not Available");
    }
}

// Unlike Use, this checks neither availability nor isReuse, and an empty slot opens the offer
// whatever isWatchVideo says.
void InventoryItem::QuickUse() {
    if (!itemDetail.detail) return;
    if (getTotalAmount() > 0) {
        if (auto* inventory = InventorySystem::Instance())
            inventory->OnInventoryItemUse(getType(), getUseAmount());
    } else {
        OpenOffer(itemDetail.detail->amountTitle + " Not Available");
    }
}

void InventoryItem::Add() {
    if (!itemDetail.detail) return;
    auto* inventory = InventorySystem::Instance();
    if (!inventory) {
        engine::Log::Error("InventoryItem: no inventory to pick " + std::string(Generic::Name(getType())) +
                           " into");
        return;
    }
    // Kind and amount are read before publishing, and these same values serve both the pick and
    // the delayed use.
    Generic::InventoryType type = getType();
    float amount = itemDetail.detail->pickAmount;
    // Set just around the publish and cleared straight after, so that a later pick from elsewhere
    // is not taken for a press of this entry.
    InventorySystem::pressedEntry = &gameObject;
    inventory->OnInventoryItemPick(type, amount);
    InventorySystem::pressedEntry = nullptr;
    // The delayed use runs as a coroutine of the inventory, not of this entry, because the entry
    // is destroyed on the next line.
    if (isDirectApply()) inventory->DirectUse(type, amount);
    engine::Destroy(gameObject);
}

void InventoryItem::OpenOffer(const std::string& title) {
    auto* dialog = Controller::Dialog::Instance();
    if (!dialog) {
        engine::Log::Error("InventoryItem: no dialog to offer " + title);
        return;
    }
    // Both dialog buttons are real choices here: Yes plays the video and No buys. There is no
    // handler for declining.
    Controller::Dialog::YesButton.Add(this, &InventoryItem::WatchVideo);
    Controller::Dialog::NoButton.Add(this, &InventoryItem::BuyItem);
    char price[32];
    // A price of 5 reads "Buy :05 $".
    std::snprintf(price, sizeof price, "%02d", itemDetail.detail->priceInCash);
    dialog->Show(title, "Watch Video", std::string("Buy :") + price + " $",
                 "Watch video and get reward or Buy from cash", itemDetail.detail->ivSprite, true);
}

// The button events are shared by all dialogs, so both handlers must go whichever was pressed, or
// the next dialog's answer would reach this entry as well.
void InventoryItem::RemoveOfferHandlers() {
    Controller::Dialog::YesButton.Remove(this, &InventoryItem::WatchVideo);
    Controller::Dialog::NoButton.Remove(this, &InventoryItem::BuyItem);
}

namespace {
void HideActiveBox() {
    if (auto* dialog = Controller::Dialog::Instance())
        if (auto* box = dialog->getActivePopup()) box->SetActive(false);
}
}  // namespace

void InventoryItem::WatchVideo() {
    AdsManager* ads = AdsManager::Instance();
    RemoveOfferHandlers();
    HideActiveBox();
    if (ads && ads->HasRewardedVideo()) {
        ads->OnRewardedVideoCallBack.Add(this, &InventoryItem::WatchVideoCallBack);
        // The cast drops any fraction of the amount, but the callback ignores the reward it is
        // passed and adds pickAmount from the record.
        ads->ShowRewardedVideo(RewardType::InventoryItem, static_cast<int>(itemDetail.detail->pickAmount));
        return;
    }
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Video Not Available !", nullptr, "OK",
                     " Check your internet connection and try again ..", nullptr, false);
}

void InventoryItem::WatchVideoCallBack(RewardVideoResults result, RewardType type, int) {
    // Unsubscribes before looking at the result, so a failed or skipped video leaves no handler
    // behind to answer a later one.
    if (AdsManager* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(this, &InventoryItem::WatchVideoCallBack);
    if (result != RewardVideoResults::Completed || type != RewardType::InventoryItem || !itemDetail.detail)
        return;
    itemDetail.detail->amount += itemDetail.detail->pickAmount;
    itemDetail.SetPickUpDetail();
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Congratulations !", nullptr, "OK", AddedText(itemDetail.detail->pickAmount),
                     itemDetail.detail->ivSprite, true);
}

void InventoryItem::BuyItem() {
    RemoveOfferHandlers();
    auto* inventory = InventorySystem::Instance();
    MainMenuManager* profile = inventory ? inventory->getMainMenuManager() : nullptr;
    Details* d = itemDetail.detail;
    if (!profile || !d) return;
    engine::Log::Info("Buy Item :");
    // Cash equal to the price is enough: 100 buys an item costing 100, while 99 opens the store
    // and leaves record and cash unchanged.
    if (profile->GetTotalCashCount() < d->priceInCash) {
        auto* controller = GameController::Instance();
        if (auto* hud = controller ? controller->uiController.Get() : nullptr) hud->ShowInAppStore();
        return;
    }
    // Buying with 0 held, a pickAmount of 30 and a price of 100 leaves 30 held and takes 100 from
    // the profile.
    d->amount += d->pickAmount;
    profile->consumeCash(d->priceInCash);
    itemDetail.SetPickUpDetail();
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Congratulations !", nullptr, "OK", AddedText(d->pickAmount), nullptr, false);
}

}  // namespace Korvane::Inventory
