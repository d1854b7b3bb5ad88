#pragma once
// The login gift calendar: seven gift buttons in day order, each with a "collected" mark
// (first child) and a "locked" cover (second child). Only the unlocked gift can be taken.

#include <memory>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
}  // namespace engine

namespace Korvane::Store {

class CheckDailyBonuns;

class DailyBonusUiController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Button>> RewardImages;
    std::vector<int> RewardAmount;  // cash of each gift, in day order
    engine::Prefab CoinsEffect;
    std::shared_ptr<const engine::AudioClip> CoinSound;

    void Awake() override;

    void UnlockGift(int index);
    void RewardCollected_Day1() { Collect(1); }
    void RewardCollected_Day2() { Collect(2); }
    void RewardCollected_Day3() { Collect(3); }
    void RewardCollected_Day4() { Collect(4); }
    void RewardCollected_Day5() { Collect(5); }
    void RewardCollected_Day6() { Collect(6); }
    void RewardCollected_Day7() { Collect(7); }
    void ClosePress();

private:
    void Collect(int day);
    static void ShowChild(engine::Button& button, int child, bool shown);
    engine::Ref<engine::AudioSource> audio_;
    engine::Ref<CheckDailyBonuns> clock_;
};

}  // namespace Korvane::Store
