/*
 * Finds the shared records by item kind and changes their amounts and flags. Each change goes to
 * the record first and then to its on-screen entry, if it has one, so amounts count even without
 * an entry. A kind with no record is ignored.
 */
#include "inventory/inventory_detail.h"

#include <algorithm>

#include "inventory/inventory_item.h"
#include "platform/ui/button.h"

namespace Korvane::Inventory {

Details* InventoryDetail::getCurrentDetail(Generic::InventoryType type) {
    for (auto& d : ivList)
        if (d.type == type) return &d;
    return nullptr;
}

const Details* InventoryDetail::getCurrentDetail(Generic::InventoryType type) const {
    for (const auto& d : ivList)
        if (d.type == type) return &d;
    return nullptr;
}

void InventoryDetail::PickItem(Generic::InventoryType type, float ammount) {
    Details* d = getCurrentDetail(type);
    if (!d) return;
    d->picked = true;
    d->amount += ammount;
    InventoryItem* entry = d->inventoryItem.Get();
    if (!entry) return;
    // An entry without a button is neither shown nor moved to the front, but its text is still
    // refreshed below.
    if (auto* button = entry->GetComponent<engine::Button>()) {
        entry->gameObject.SetActive(true);
        button->interactable = true;
        entry->transform.SetAsFirstSibling();
    }
    entry->SetDetail(*d);
}

void InventoryDetail::UseItem(Generic::InventoryType type, float ammount) {
    Details* d = getCurrentDetail(type);
    if (!d) return;
    // Using 25 of 10 leaves 0, not -15. The picked flag stays set, so an emptied item still counts
    // as available.
    d->amount = std::max(0.0f, d->amount - ammount);
    if (InventoryItem* entry = d->inventoryItem.Get()) {
        entry->transform.SetAsLastSibling();
        entry->SetDetail(*d);
    }
}

void InventoryDetail::DropItem(Generic::InventoryType type) {
    Details* d = getCurrentDetail(type);
    if (!d) return;
    // The amount stays in the record; only the flag and the entry's visibility change.
    d->picked = false;
    if (InventoryItem* entry = d->inventoryItem.Get()) entry->gameObject.SetActive(false);
}

void InventoryDetail::OnLoaded() {
    for (auto& d : ivList)
        if (d.amount <= 0 && !d.purchased) d.picked = false;
}

}  // namespace Korvane::Inventory
