/*
 * Searches the groups of the wanted kind in order; a kind listed twice has its later group tried
 * as well.
 */
#include "store/item_models.h"

namespace Korvane::Store {

engine::GameObject* ItemModels::Find(Generic::InventoryGroup group, std::string_view typeName) const {
    for (const auto& g : groups) {
        if (g.groupType != group) continue;
        for (const auto& m : g.models)
            if (Generic::Name(m.type) == typeName) return m.model.Get();
    }
    return nullptr;
}

}  // namespace Korvane::Store
