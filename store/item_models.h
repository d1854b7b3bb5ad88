#pragma once
// The weapon store's 3D models, grouped like the store's tabs; its object is the models root
// that the store shows and the no-cash panel hides.

#include <string>
#include <vector>

#include "core/generic.h"
#include "platform/runtime/game_object.h"

namespace Korvane::Store {

class ItemModels : public engine::Behaviour {
public:
    struct Model {
        std::string name;
        Generic::InventoryType type = Generic::InventoryType::None;
        engine::Ref<engine::GameObject> model;
    };
    struct ModelGroup {
        std::string name;
        Generic::InventoryGroup groupType = Generic::InventoryGroup::Weapon;
        std::vector<Model> models;
    };

    std::vector<ModelGroup> groups;

    // The first model of a group of that kind whose type is named `typeName`.
    engine::GameObject* Find(Generic::InventoryGroup group, std::string_view typeName) const;
};

}  // namespace Korvane::Store
