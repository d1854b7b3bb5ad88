#pragma once
// One row of the achievements screen: progress, reward and its collection. Showing a row is
// what completes its achievement; collecting pays the reward as cash, saved at once.

#include "platform/runtime/game_object.h"

class MainMenuManager;

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Korvane::Achievements {

struct ItemData;

class AchievementItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::GameObject> collectedObject;
    engine::Ref<engine::GameObject> progressObject;
    ItemData* _data = nullptr;  // an entry of the shared profile
    MainMenuManager* profile = nullptr;

    void SetData(ItemData& data, MainMenuManager* owner);
    void Set();
    void OnRewardCollectButton();
};

}  // namespace Korvane::Achievements
