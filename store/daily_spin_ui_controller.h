#pragma once
// The free-spin screen: the play button spends a reserve spin or the daily free spin, the
// buy button a spin for 200 cash; the wheel's prize is paid here, saved at once and shown
// on the reward panel.

#include <string>

#include "core/generic.h"
#include "platform/runtime/game_object.h"

class MainMenuManager;

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvane::Inventory {
class InventoryDetail;
}

namespace Korvane::Store {

class DailyBonusController;
class DailySpinManager;

class DailySpinUIController : public engine::Behaviour {
public:
    static constexpr int kSpinPrice = 200;

    engine::Ref<DailyBonusController> refBonus;
    engine::Ref<engine::Button> playBtn;
    engine::Ref<engine::Button> buyspinBtn;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<DailySpinManager> manager;  // found in the scene when the screen is created
    engine::Ref<engine::Text> rewardText;
    int spinsAvailable = 0;  // the profile's reserve spins when the screen opened
    // The shared profile; the main menu's when unset.
    MainMenuManager* mainMenuManager = nullptr;
    // The shared item records the item prizes go to; the main menu's when unset.
    Korvane::Inventory::InventoryDetail* ivDetail = nullptr;

    void Awake() override;
    void OnEnable() override;

    // "Play", "buySpin" or "Exit".
    void ButtonPressed(const std::string& action);
    void rewardOK();
    // Called by the wheel when its pointer has stopped.
    void spinComplete(int prizeId, bool isRegular);

private:
    MainMenuManager* Profile() const;
    void SetButtons(bool play, bool buy);
    bool FreeSpinDue() const;
    void Pay(int prizeId);
    Korvane::Inventory::InventoryDetail* Records() const;
    void AddToItem(Generic::InventoryType type, int amount);
};

}  // namespace Korvane::Store
