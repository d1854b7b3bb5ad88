/*
 * Decides at start whether a login gift is due, offers it through the calendar popup, and pays it
 * when the calendar reports a collection. The login key, the time stamp and the gift index live in
 * the settings store, so they carry over between runs. RewardCollected advances the index and
 * restarts the wait.
 */
#include "store/check_daily_bonuns.h"

#include <string>

#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/storage/prefs.h"
#include "store/daily_bonus_ui_controller.h"
#include "store/daily_stamp.h"

using engine::Log;
using engine::Prefs;

namespace Korvane::Store {

namespace {
// Only the presence of this key is tested; the value stored under it is 0.
constexpr const char* kHasLogin = "HasLogin";
constexpr const char* kLoginTime = "LoginDayTime";
// Holds the zero-based index of the next gift, not of the last one taken.
constexpr const char* kGift = "CurrentGiftCollected";
}  // namespace

void CheckDailyBonuns::Awake() {
    if (!calendar && DailyBonus) calendar = DailyBonus->GetComponent<DailyBonusUiController>();
    if (!calendar) Log::Error("CheckDailyBonuns: the popup has no gift calendar");
}

void CheckDailyBonuns::Start() {
    const engine::DateTime now = engine::DateTime::Now();
    // The key is first written when a gift is collected, so a player who closes the popup without
    // collecting gets the first-time offer again.
    if (Prefs::HasKey(kHasLogin)) {
        auto previous = DailyStamp::ReadText(kLoginTime, now);
        if (!previous) return;
        const engine::TimeSpan difference = now - *previous;
        Log::Info("pprevious time is :  " + previous->ToString());
        Log::Info("time difference is : " + std::to_string(difference.TotalHours()));
        Log::Info("days : " + std::to_string(difference.Days()));
        // Whole days count: 23 hours give 0 and 47 hours give 1. A longer absence still offers a
        // single gift, the next in line.
        if (difference.Days() >= 1) {
            Log::Info("it is login after 24 hours");
            OfferGift();
        }
        return;
    }
    Log::Info("user has login first time");
    DailyStamp::WriteText(kLoginTime, now);
    Log::Info("use is login first time . give reward");
    OfferGift();
}

void CheckDailyBonuns::OfferGift() {
    Invoke("ShowPopup", &CheckDailyBonuns::ShowPopup, 1.0f);
    // Unlocking has to follow the popup: showing it can run the calendar's Awake, which makes the
    // gift buttons non-interactable and would undo an earlier unlock.
    Invoke("UnlockGift", &CheckDailyBonuns::UnlockGift, 1.0f);
}

void CheckDailyBonuns::ShowPopup() {
    if (!DailyBonus) return;
    DailyBonus->SetActive(true);
    engine::Trace::Emit("screen", {{"name", DailyBonus->name}});
}

void CheckDailyBonuns::UnlockGift() {
    if (calendar) calendar->UnlockGift(CurrentGiftStatus());
}

int CheckDailyBonuns::CurrentGiftStatus() {
    int gift = Prefs::GetInt(kGift, 0);
    if (gift < 0 || gift >= kGiftCount) {
        // Starts at 0, a valid index, so the first bad value always differs from it and is logged.
        static int told = 0;  // several readers ask in one visit; one line is enough
        if (told != gift)
            Log::Error("CurrentGiftCollected holds " + std::to_string(gift) +
                       ", which is no gift; the first gift is next");
        told = gift;
        gift = 0;
    }
    Log::Info("current gift status is : " + std::to_string(gift));
    return gift;
}

void CheckDailyBonuns::ResetTime() {
    DailyStamp::WriteText(kLoginTime, engine::DateTime::Now());
}

MainMenuManager* CheckDailyBonuns::Profile() const {
    if (mainMenuManager) return mainMenuManager;
    auto* menu = MainMenuController::Instance();
    return menu ? menu->mainMenuManager : nullptr;
}

void CheckDailyBonuns::RewardCollected(int reward) {
    auto* profile = Profile();
    if (!profile) {
        // Left on offer rather than marked collected and lost.
        Log::Error("CheckDailyBonuns: no profile; the gift stays on offer");
        return;
    }
    Prefs::SetInt(kHasLogin, 0);
    const int previous = CurrentGiftStatus();
    Log::Info("cash before addition is : " + std::to_string(profile->GetTotalCashCount()));
    profile->addCash(reward);
    profile->SaveNow();
    // Index 2 becomes 3, while 6 + 1 reaches kGiftCount and wraps to 0.
    Prefs::SetInt(kGift, previous + 1 >= kGiftCount ? 0 : previous + 1);
    ResetTime();
    if (auto* menu = MainMenuController::Instance()) menu->updateDollarsText();
}

}  // namespace Korvane::Store
