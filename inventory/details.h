#pragma once
// One inventory record: how much of an item kind the player has and how the item behaves.
// The records live in the shared InventoryDetail asset; entries on screen point at them.

#include <memory>
#include <string>

#include "core/generic.h"
#include "platform/runtime/object.h"

namespace engine {
class Sprite;
}

namespace Korvane::Inventory {

class InventoryItem;

struct Details {
    std::string name;  // label in the asset
    Generic::InventoryType type = Generic::InventoryType::None;
    bool IsShowDetail = false;
    std::string inappSKU;  // store product identifier
    int weaponIndex = 0;
    Generic::WeaponGroup weaponGroup = Generic::WeaponGroup::None;
    std::string weaponShortDetails;
    float damageValue = 0;
    int ammoPerClip = 0;
    int priceInCash = 0;
    Generic::InventoryGroup uiGroup = Generic::InventoryGroup::Weapon;
    bool picked = false;
    bool purchased = false;      // owned for good; set by the stores
    bool isReuse = false;        // usable with an amount of 0
    bool isDirectApply = false;  // used by itself 1 s after it is picked
    bool isWatchVideo = false;   // when empty, using it offers a video or a purchase
    bool isAmount = false;
    std::string amountTitle;
    float amount = 0;
    float pickAmount = 0;  // gained per pick, video or purchase; also the most used at once
    std::shared_ptr<engine::Sprite> ivSprite;
    std::string ivSpriteName;
    engine::Ref<InventoryItem> inventoryItem;  // its entry on the inventory screen, once made
};

}  // namespace Korvane::Inventory
