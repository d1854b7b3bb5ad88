/*
 * Covers a store tab with an offer of a rewarded video and brings the tab back on closing.
 * OnEnable hides the tab and starts with the buttons unlocked; WatchVideoPress registers for the
 * result and locks them. The callback unlocks them again and, for a completed cash video, lets
 * DisablePanel run a second later.
 */
#include "store/no_cash_panel.h"

#include "menu/main_menu_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "store/inventory_store.h"
#include "store/item_group_handler.h"
#include "store/item_models.h"

using engine::Log;

namespace Korvane::Store {

void NoCashPanel::OnEnable() {
    if (auto* menu = MainMenuController::Instance()) menu->HideTopBar();
    if (currentScreen) currentScreen->gameObject.SetActive(false);
    if (details) details->text = "Watch video to get 100 cash";
    SetWaiting(false);
    engine::Trace::Emit("screen", {{"name", gameObject.name}});
}

void NoCashPanel::OnDisable() {
    LetGo();
}

void NoCashPanel::SetWaiting(bool waiting) {
    waiting_ = waiting;
    if (backBtn) backBtn->interactable = !waiting;
    if (watchVideoBtn) watchVideoBtn->interactable = !waiting;
}

void NoCashPanel::LetGo() {
    if (auto* ads = AdsManager::Instance())
        ads->OnRewardedVideoCallBack.Remove(this, &NoCashPanel::Instance_OnRewardedVideoCallBack);
    waiting_ = false;
}

void NoCashPanel::BackButtonPress() {
    if (waiting_) return;
    DisablePanel();
}

void NoCashPanel::DisablePanel() {
    // Drops a delayed close still pending from the video callback, so that it cannot fire after
    // the panel was closed another way.
    CancelInvoke("DisablePanel");
    if (auto* menu = MainMenuController::Instance()) menu->ShowTopBar();
    if (auto* store = InventoryStore::Instance(); store && store->itemModels)
        store->itemModels->gameObject.SetActive(true);
    if (currentScreen) currentScreen->gameObject.SetActive(true);
    gameObject.SetActive(false);
}

void NoCashPanel::WatchVideoPress() {
    if (waiting_) return;
    auto* ads = AdsManager::Instance();
    if (!ads || !ads->HasRewardedVideo()) {
        if (details)
            details->text = "Rewarded Video is not available for the moment, check your internet connection";
        return;
    }
    // The listener and the waiting state come before the video is shown: a result delivered inside
    // ShowRewardedVideo would otherwise be missed, or its reset undone by SetWaiting.
    ads->OnRewardedVideoCallBack.Add(this, &NoCashPanel::Instance_OnRewardedVideoCallBack);
    SetWaiting(true);
    ads->ShowRewardedVideo(RewardType::Cash, kVideoCash);
}

void NoCashPanel::Instance_OnRewardedVideoCallBack(RewardVideoResults result, RewardType type, int amount) {
    Log::Info("Instance_OnRewardedVideoCallBack");
    // WatchVideoPress adds the listener anew, so it is removed with each result.
    LetGo();
    SetWaiting(false);
    if (result != RewardVideoResults::Completed || type != RewardType::Cash) return;
    // The menu credits and saves the cash at once; its flying amount is only the show.
    if (auto* menu = MainMenuController::Instance())
        menu->showAddCurrencyParticles(engine::Vector3::Zero(), amount, 0);
    else
        Log::Error("NoCashPanel: no main menu; the video's cash is not credited");
    // SetWaiting has just unlocked this button; it is locked again for the second in which the
    // cash animation plays.
    if (backBtn) backBtn->interactable = false;
    Invoke("DisablePanel", &NoCashPanel::DisablePanel, 1.0f);
}

}  // namespace Korvane::Store
