#pragma once
// The login gift clock: on the menu's first frame it opens the gift calendar with the next
// gift unlocked, the first time the game is played and whenever a day has passed since the
// last gift was collected. Collecting pays the gift's cash, saved at once.

#include "platform/runtime/game_object.h"

class MainMenuManager;

namespace Korvane::Store {

class DailyBonusUiController;

class CheckDailyBonuns : public engine::Behaviour {
public:
    static constexpr int kGiftCount = 7;

    engine::Ref<engine::GameObject> DailyBonus;  // the calendar popup
    engine::Ref<DailyBonusUiController> calendar;
    // The shared profile; the main menu's when unset.
    MainMenuManager* mainMenuManager = nullptr;

    void Awake() override;
    void Start() override;

    // Pays a gift and moves on to the next one (after the seventh, the first again).
    void RewardCollected(int reward);
    // The index of the next gift, 0 to 6; anything else stored counts as 0.
    static int CurrentGiftStatus();
    // The wait for the next gift starts now.
    static void ResetTime();

private:
    void ShowPopup();
    void UnlockGift();
    void OfferGift();
    MainMenuManager* Profile() const;
};

}  // namespace Korvane::Store
