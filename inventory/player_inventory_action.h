#pragma once
// On the player character: turns the inventory's picks and uses into effects on the player.
// Weapons are given and selected, food, drink, health and shields change the vitals, bombs and
// defuse kits go to the level's stock, clothing is shown on the player's model, and the lock key
// unlocks the level's doors.

#include <string>
#include <vector>

#include "core/generic.h"
#include "platform/runtime/game_object.h"

namespace Korvane::Inventory {

class PlayerInventoryAction : public engine::Behaviour {
public:
    struct PlayerItem {
        std::string name;
        Generic::InventoryType type = Generic::InventoryType::None;
        engine::Ref<engine::GameObject> itemObject;        // the garment's model on the player
        std::vector<Generic::InventoryType> similarTypes;  // taken off when this one is put on
    };

    Generic::InventoryType lowerBodyType = Generic::InventoryType::BoxerPant;
    Generic::InventoryType footType = Generic::InventoryType::None;
    PlayerItem currentItem;
    std::vector<PlayerItem> itemsList;
    engine::Ref<engine::GameObject> onlyLegs;  // bare legs without feet
    engine::Ref<engine::GameObject> legsFoot;  // bare legs with bare feet
    engine::Ref<engine::GameObject> onlyFoot;  // bare feet only
    engine::Ref<engine::GameObject> drinkModel;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void InventoryAction(Generic::InventoryType type, float ammount);
    void InventoryAdd(Generic::InventoryType type, float ammount);
    void OnPlayerDrinkModel(bool isActive);

    // The weapon manager's slot of a weapon kind; -1 for kinds that are not weapons.
    static int WeaponSlot(Generic::InventoryType type);

private:
    void Wear(Generic::InventoryType type, float ammount);
    void ShowBareParts();
};

}  // namespace Korvane::Inventory
