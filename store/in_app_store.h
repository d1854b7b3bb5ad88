#pragma once
// The in-app store screen: its cards are authored objects; the screen offers back and close.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "store/in_app_item_data.h"

namespace Korvane::InAppStore {

class InAppItem;

struct RewardGroup {
    std::string name;
    TypeOfReward type = TypeOfReward::Cash;
    engine::Ref<engine::GameObject> canvasParent;
};

class InAppStore : public engine::Behaviour {
public:
    engine::Prefab cardTemplate;
    std::vector<RewardGroup> rewardGroups;
    std::vector<ItemData> items;
    std::vector<engine::Ref<InAppItem>> uiItems;

    // The first group of that type, or none (with a log line).
    RewardGroup* getRewardGroup(TypeOfReward type);
    void OnBackButtonClick();
    void OnExitButtonClick();
};

}  // namespace Korvane::InAppStore
