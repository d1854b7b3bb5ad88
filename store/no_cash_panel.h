#pragma once
// Opens over a weapon store tab when cash is short: 100 cash for a rewarded video, then back
// to the tab it covered. While a video plays the panel cannot be closed, and closing it lets
// go of the video result, so a reward is neither lost nor paid to a closed panel.

#include <string>

#include "platform/runtime/game_object.h"

enum class RewardVideoResults : int;
enum class RewardType : int;

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvane::Store {

class ItemGroupHandler;

class NoCashPanel : public engine::Behaviour {
public:
    static constexpr int kVideoCash = 100;

    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> watchVideoBtn;
    engine::Ref<engine::GameObject> noCashEffect;
    engine::Ref<engine::Text> details;
    // The store tab to return to; set by the store before it opens the panel.
    engine::Ref<ItemGroupHandler> currentScreen;

    void OnEnable() override;
    void OnDisable() override;

    void BackButtonPress();
    void WatchVideoPress();
    void Instance_OnRewardedVideoCallBack(RewardVideoResults result, RewardType type, int amount);
    void DisablePanel();

    bool IsWaitingForVideo() const { return waiting_; }

private:
    void SetWaiting(bool waiting);
    void LetGo();
    bool waiting_ = false;
};

}  // namespace Korvane::Store
