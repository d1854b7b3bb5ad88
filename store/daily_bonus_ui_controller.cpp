/*
 * Runs the gift buttons of the login calendar. Awake locks them all and marks the gifts already
 * taken, UnlockGift then opens one, and a press reaches Collect, which passes the cash amount to
 * the CheckDailyBonuns clock. The stored gift index belongs to that clock; this code reads it to
 * tell past gifts from the one on offer.
 */
#include "store/daily_bonus_ui_controller.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/ui/button.h"
#include "store/check_daily_bonuns.h"

using engine::Log;

namespace Korvane::Store {

void DailyBonusUiController::ShowChild(engine::Button& button, int child, bool shown) {
    // A button with fewer children simply goes without that mark or cover.
    if (child < button.transform.ChildCount()) button.transform.GetChild(child)->gameObject.SetActive(shown);
}

void DailyBonusUiController::Awake() {
    audio_ = GetComponent<engine::AudioSource>();
    clock_ = engine::FindFirst<CheckDailyBonuns>(true);
    const int current = CheckDailyBonuns::CurrentGiftStatus();
    for (std::size_t i = 0; i < RewardImages.size(); ++i) {
        if (!RewardImages[i]) continue;
        engine::Button& button = *RewardImages[i];
        button.interactable = false;
        // With current at 2, buttons 0 and 1 show as collected. Button 2 stays locked until
        // UnlockGift is called.
        if (static_cast<int>(i) < current) {
            ShowChild(button, 0, true);
            ShowChild(button, 1, false);
        }
    }
}

void DailyBonusUiController::UnlockGift(int index) {
    if (index < 0 || index >= static_cast<int>(RewardImages.size()) || !RewardImages[index]) {
        // The index counts from 0, while the message counts gifts from 1.
        Log::Error("DailyBonusUiController: there is no gift button " + std::to_string(index + 1));
        return;
    }
    engine::Button& button = *RewardImages[index];
    button.interactable = true;
    ShowChild(button, 1, false);
}

void DailyBonusUiController::Collect(int day) {
    // Day 0 would wrap to a huge index, so the size check below refuses it too.
    const auto index = static_cast<std::size_t>(day - 1);
    if (index >= RewardImages.size() || !RewardImages[index] || index >= RewardAmount.size()) {
        Log::Error("DailyBonusUiController: gift " + std::to_string(day) + " is not set up");
        return;
    }
    engine::Button& button = *RewardImages[index];
    // Only the gift that was unlocked pays, and only once.
    if (!button.interactable || static_cast<int>(index) != CheckDailyBonuns::CurrentGiftStatus()) {
        Log::Warning("DailyBonusUiController: gift " + std::to_string(day) + " is not on offer");
        return;
    }
    if (!clock_) {
        Log::Error("DailyBonusUiController: no login gift clock; the gift stays on offer");
        return;
    }
    // This moves the stored index on, so it must come after the comparison with CurrentGiftStatus
    // above.
    clock_->RewardCollected(RewardAmount[index]);
    ShowChild(button, 0, true);
    button.interactable = false;
    if (CoinsEffect) {
        engine::GameObject& effect = engine::Instantiate(CoinsEffect, &button.transform);
        effect.transform.SetPosition(button.transform.Position());
        effect.transform.SetEulerAngles({0, -180, 0});
        // The effect is a child of the button and is removed after two seconds.
        engine::Destroy(effect, 2.0f);
    }
    if (audio_ && CoinSound) audio_->PlayOneShot(CoinSound);
}

void DailyBonusUiController::ClosePress() {
    gameObject.SetActive(false);
}

}  // namespace Korvane::Store
