/*
 * Connects the wheel's buttons with the spins, the cash and the prizes. ButtonPressed checks that
 * a spin can be played or bought and starts the wheel, which later calls spinComplete with the
 * prize ID. That call uses up the spin, pays the prize, saves the profile and opens the reward
 * panel. Free spins come from DailySpinManager, reserve spins and cash from the profile, and items
 * go into the inventory records.
 */
#include "store/daily_spin_ui_controller.h"

#include "inventory/inventory_detail.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "store/daily_bonus_controller.h"
#include "store/daily_spin_manager.h"

using engine::Log;

namespace Korvane::Store {

void DailySpinUIController::Awake() {
    if (!manager) manager = engine::FindFirst<DailySpinManager>(true);
    if (!manager) Log::Error("DailySpinUIController: no daily clock in the scene; only reserve spins play");
}

MainMenuManager* DailySpinUIController::Profile() const {
    // A profile set on this object wins over the main menu's. The result can be null, and callers
    // check for that.
    if (mainMenuManager) return mainMenuManager;
    auto* menu = MainMenuController::Instance();
    return menu ? menu->mainMenuManager : nullptr;
}

bool DailySpinUIController::FreeSpinDue() const {
    return manager && manager->isSpinAvailable;
}

void DailySpinUIController::SetButtons(bool play, bool buy) {
    if (playBtn) playBtn->interactable = play;
    if (buyspinBtn) buyspinBtn->interactable = buy;
}

void DailySpinUIController::OnEnable() {
    auto* profile = Profile();
    // This is a copy of the profile's count, taken when the screen opens and refreshed after a
    // reserve spin is used. Spins added to the profile in between do not show until the screen is
    // enabled again.
    spinsAvailable = profile ? profile->GetTotalSpins() : 0;
    // Buying stays enabled even without enough cash, since that press leads to the store.
    SetButtons(FreeSpinDue() || spinsAvailable > 0, true);
}

void DailySpinUIController::ButtonPressed(const std::string& action) {
    // Leaves before the wheel is checked, so Exit logs no error when there is no wheel.
    if (action == "Exit") return;
    if (!refBonus) {
        Log::Error("DailySpinUIController: no wheel to spin");
        return;
    }
    // Presses during a turn are dropped, which keeps a second spin from being charged.
    if (refBonus->IsSpinning()) return;
    if (action == "Play") {
        if (!FreeSpinDue() && spinsAvailable <= 0) {
            Log::Info("DailySpinUIController: no spin is available");
            return;
        }
        // Locked before the wheel starts, because an inactive wheel finishes inside ChoiceRandom
        // and spinComplete then sets the buttons itself. Locking afterwards would override that.
        SetButtons(false, false);
        if (!refBonus->ChoiceRandom(true)) SetButtons(true, true);
        return;
    }
    if (action == "buySpin") {
        auto* profile = Profile();
        if (!profile) {
            Log::Error("DailySpinUIController: no profile; a spin cannot be bought");
            return;
        }
        if (profile->GetTotalCashCount() < kSpinPrice) {
            if (auto* menu = MainMenuController::Instance()) menu->OnStoreButtonClick();
            return;
        }
        // The prize is chosen before the cash goes, so a wheel that cannot turn costs nothing.
        if (!refBonus->ChoiceRandom(false)) return;
        SetButtons(false, false);
        // The price is taken and saved as soon as the wheel accepts the spin, without waiting for
        // the pointer to stop.
        profile->consumeCash(kSpinPrice);
        profile->SaveNow();
        if (auto* menu = MainMenuController::Instance()) menu->updateDollarsText();
        return;
    }
    Log::Error("DailySpinUIController: unknown action '" + action + "'");
}

void DailySpinUIController::spinComplete(int prizeId, bool isRegular) {
    auto* profile = Profile();
    // A bought spin skips this block: it was paid for in cash and uses neither a reserve spin nor
    // the free one.
    if (isRegular) {
        // Reserve spins go first. With 2 in reserve one is consumed and the daily clock is not
        // touched; only with none left does the free spin count as used.
        if (spinsAvailable <= 0) {
            if (manager) manager->UpdateNextDay();
        } else if (profile) {
            profile->consumeSpin();
            spinsAvailable = profile->GetTotalSpins();
        }
    }
    SetButtons(FreeSpinDue(), true);
    // Paying comes before the save, so that a cash prize is included in it, and before the event
    // and the panel, which use the text set here.
    Pay(prizeId);
    if (profile) profile->SaveNow();
    if (auto* ads = AdsManager::Instance())
        ads->SetEvent("Spin the Wheel :" + (rewardText ? rewardText->text : std::string()));
    if (rewardPanel) {
        rewardPanel->SetActive(true);
        engine::Trace::Emit("screen", {{"name", rewardPanel->name}});
    }
}

// An ID outside 1 to 6 pays nothing and leaves the previous reward text in place.
void DailySpinUIController::Pay(int prizeId) {
    auto show = [this](const char* text) {
        if (rewardText) rewardText->text = text;
    };
    switch (prizeId) {
        case 1:
            if (auto* profile = Profile()) {
                profile->addCash(100);
                Log::Info("Cash :100");
            } else {
                Log::Error("DailySpinUIController: no profile; the cash prize is not paid");
            }
            if (auto* menu = MainMenuController::Instance()) menu->updateDollarsText();
            show("you have got 100 cash");
            break;
        case 2:
            AddToItem(Generic::InventoryType::Bomb, 1);
            Log::Info("Bomb :1");
            show("You have got 1 (One) Time Bomb");
            break;
        case 3:
            AddToItem(Generic::InventoryType::HE_Grenade, 1);
            Log::Info("Grenade :1");
            show("You have got 1 (One) Explosive Grenade");
            break;
        case 4:
            // One drink counts as 20 in the record's amount; the shield and the health kit use the
            // same measure.
            AddToItem(Generic::InventoryType::Drinks, 20);
            Log::Info("Energy Drink :20");
            show("You have got 1 (One) Energy Drink");
            break;
        case 5:
            AddToItem(Generic::InventoryType::Shield, 20);
            Log::Info("Shield :20");
            show("You have got 1 (One) Armor Shield");
            break;
        case 6:
            AddToItem(Generic::InventoryType::Health, 20);
            Log::Info("Energy Drink :20");
            show("You have got 1 (One) Health kit");
            break;
        default:
            break;
    }
}

void DailySpinUIController::rewardOK() {
    // Only closes the panel, as the prize was paid before it opened.
    if (rewardPanel) rewardPanel->SetActive(false);
}

}  // namespace Korvane::Store

namespace Korvane::Store {

Korvane::Inventory::InventoryDetail* DailySpinUIController::Records() const {
    // Records set on this object take precedence over the main menu's.
    if (ivDetail) return ivDetail;
    auto* menu = MainMenuController::Instance();
    return menu ? menu->ivDetail : nullptr;
}

// Adds to a record that already exists and does not create one; a type without a record is logged
// and its amount dropped.
void DailySpinUIController::AddToItem(Generic::InventoryType type, int amount) {
    auto* records = Records();
    auto* record = records ? records->getCurrentDetail(type) : nullptr;
    if (!record) {
        Log::Error("DailySpinUIController: no inventory record of " + std::string(Generic::Name(type)) +
                   "; the prize is not kept");
        return;
    }
    // No upper limit is applied here: 90 plus 20 becomes 110.
    record->amount += static_cast<float>(amount);
}

}  // namespace Korvane::Store
