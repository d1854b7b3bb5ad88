#pragma once
// A container on the map (a box, a bag, a mystery box left by a killed enemy, or weapons lying
// on the ground) holding item kinds. While the player stands in it the pick-up panel lists its
// items; each pick removes one, and the container goes once it is empty.

#include <string>
#include <vector>

#include "ai/drop_container.h"
#include "core/generic.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace Korvane::Inventory {

// The soldiers' pool fills a dropped mystery box through the DropContainer face.
class PickUpItem : public engine::Behaviour, public AI::DropContainer {
public:
    // For the first three the value is also the index of the model in `models`.
    using ModelType = AI::DropContainer::ModelType;
    struct Item {
        std::string name;
        Generic::InventoryType type = Generic::InventoryType::None;
        engine::Ref<engine::GameObject> itemObject;  // the model of that weapon
    };

    ModelType modelType = ModelType::Box;
    std::vector<engine::Ref<engine::GameObject>> models;
    engine::Ref<engine::GameObject> particle;                 // shown while an item is taken
    std::vector<Generic::InventoryType> pickUpItems;          // still inside, in order; repeats allowed
    std::vector<Item> totalItems;                             // weapon models of a weapon container
    engine::Ref<engine::GameObject> pickedObject;             // the weapon model to hide after a pick
    std::vector<engine::Ref<engine::GameObject>> pickUpList;  // panel entries, parallel to pickUpItems
    bool isCreated = false;

    void OnEnable() override;
    void OnDisable() override;

    // The player entered (true) or left (false) the container.
    void PickUpItemUI(bool isActive);
    // Fills the container (a pooled one too) and activates it.
    void SetPickUpItem(const std::vector<Generic::InventoryType>& inventoryList, ModelType type) override;
    // Handler of InventorySystem::ItemPick while the player is inside.
    void Picked(Generic::InventoryType type, float ammount);
    void ShowItem();

private:
    engine::Routine TakeEffect();
    void ClearEntries();
    engine::RoutineHandle taking_;
};

}  // namespace Korvane::Inventory
