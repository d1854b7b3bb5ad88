#pragma once
// What a ragdoll fills with its soldier's drop: the map's item container (the inventory's
// pickup) implements it, so the pool's container copies can be filled from here.

#include <vector>

#include "core/generic.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class DropContainer {
public:
    // The container's models, as the inventory numbers them.
    enum ModelType : int { Box = 0, Bag = 1, MysteryBox = 2, Weapon = 3 };

    virtual ~DropContainer() = default;
    // Fills the container with the kinds and shows it.
    virtual void SetPickUpItem(const std::vector<Generic::InventoryType>& inventoryList,
                               ModelType modelType) = 0;

    // The container component on the object, or none.
    static DropContainer* Of(engine::GameObject& object) {
        for (const auto& c : object.Components())
            if (!c->IsDestroyPending())
                if (auto* container = dynamic_cast<DropContainer*>(c.get())) return container;
        return nullptr;
    }
};

}  // namespace Korvane::AI
