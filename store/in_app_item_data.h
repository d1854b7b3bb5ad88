#pragma once
// One card of the in-app store as authored: a fixed amount of cash or coins for a product.

#include <memory>
#include <string>

#include "store/type_of_reward.h"

namespace engine {
class Sprite;
}

namespace Korvane::InAppStore {

struct ItemData {
    std::string title;
    std::string sku;         // the product identifier
    float defaultPrice = 0;  // the price shown
    int reward = 0;          // amount granted
    TypeOfReward typeOfReward = TypeOfReward::Cash;
    std::shared_ptr<engine::Sprite> rewardSprite;
};

}  // namespace Korvane::InAppStore
