#pragma once
// The container a dead soldier's body leaves: holds the kinds it drops and shows itself.
// Taking the items is the inventory's; until it exists the box only holds them.

#include <vector>

#include "ai/drop_container.h"
#include "core/generic.h"
#include "platform/runtime/game_object.h"

namespace korvane::content {

class DropBox : public engine::Behaviour, public Korvane::AI::DropContainer {
public:
    std::vector<Korvane::Generic::InventoryType> pickUpItems;
    ModelType modelType = MysteryBox;

    void SetPickUpItem(const std::vector<Korvane::Generic::InventoryType>& inventoryList,
                       ModelType type) override;
    // Takes one kind out; the emptied box goes away and is free in the pool again.
    bool Take(Korvane::Generic::InventoryType kind);
};

}  // namespace korvane::content
