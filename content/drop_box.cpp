/*
 * Fills a box and shows it, then hides it when the last item is taken.
 */
#include "content/drop_box.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace korvane::content {

void DropBox::SetPickUpItem(const std::vector<Korvane::Generic::InventoryType>& inventoryList,
                            ModelType type) {
    pickUpItems = inventoryList;
    modelType = type;
    gameObject.SetActive(true);
    static bool told = false;
    if (!told) {
        told = true;
        engine::Log::Warning(
            "DropBox: the inventory is not built yet; a dropped box cannot be opened by the player");
    }
}

bool DropBox::Take(Korvane::Generic::InventoryType kind) {
    auto it = std::find(pickUpItems.begin(), pickUpItems.end(), kind);
    if (it == pickUpItems.end()) return false;
    // Erases the first match only: with two items of one kind, the first call leaves one and keeps
    // the box shown, and the second empties and hides it.
    pickUpItems.erase(it);
    if (pickUpItems.empty()) gameObject.SetActive(false);
    return true;
}

}  // namespace korvane::content
