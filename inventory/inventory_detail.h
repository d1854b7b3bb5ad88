#pragma once
// The inventory records, one per item kind: a data asset shared by the level, the weapon
// store and the daily rewards for the whole run.

#include <vector>

#include "inventory/details.h"

namespace Korvane::Inventory {

class InventoryDetail {
public:
    std::vector<Details> ivList;

    // The first record of that kind, or none.
    Details* getCurrentDetail(Generic::InventoryType type);
    const Details* getCurrentDetail(Generic::InventoryType type) const;

    void PickItem(Generic::InventoryType type, float ammount);
    // The amount never goes below 0.
    void UseItem(Generic::InventoryType type, float ammount);
    void DropItem(Generic::InventoryType type);

    // After the asset is read: an empty record that is not owned is not picked either.
    void OnLoaded();
};

}  // namespace Korvane::Inventory
