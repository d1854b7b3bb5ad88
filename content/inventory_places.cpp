#include <string>

#include "content/inventory_content.h"
#include "content/level_map.h"
#include "platform/runtime/log.h"

namespace korvane::content {

namespace {

using Korvane::Generic::InventoryType;
using Korvane::Inventory::PickUpItem;

struct Loot {
    const char* place;
    PickUpItem::ModelType look;
    ItemKinds items;
};

// What each container and weapon place of the map holds. The supply drop lies on the way from
// the landing; the key is in the town, the warehouse and the depot are locked.
const Loot& LootOf(const std::string& place) {
    using T = InventoryType;
    using M = PickUpItem::ModelType;
    static const Loot kLoot[] = {
        {"SupplyDrop", M::Box, {T::Ak47, T::Foods, T::Drinks, T::Health, T::Pant}},
        {"CrateTown", M::Box, {T::LockKey, T::Sneakers}},
        {"CrateNorth", M::Box, {T::HE_Grenade, T::Drinks, T::Health, T::Cap}},
        {"CrateSouth", M::Box, {T::MP5, T::Foods, T::Shirt}},
        {"BagWarehouse", M::Bag, {T::RPG_7, T::Bomb, T::Jacket, T::Boots}},
        // Weapon places show the models of the weapons they hold.
        {"RifleSquare", M::Weapon, {T::M4}},
        {"ShotgunDepot", M::Weapon, {T::ShotGun, T::Knife}},
        {"SniperHill", M::Weapon, {T::Sniper}},
    };
    static const Loot kNothing{"", M::Box, {}};
    for (const Loot& loot : kLoot)
        if (place == loot.place) return loot;
    return kNothing;
}

}  // namespace

void BuildInventoryPlaces(const std::vector<LevelPlace>& places) {
    auto of = [&places](const char* kind) {
        std::vector<const LevelPlace*> out;
        for (const LevelPlace& p : places)
            if (p.kind == kind) out.push_back(&p);
        return out;
    };
    for (const char* kind : {"Container", "WeaponPickup"})
        for (const LevelPlace* at : of(kind)) {
            const LevelPlace& place = *at;
            const Loot& loot = LootOf(place.name);
            if (loot.items.empty()) {
                engine::Log::Error(std::string("Gameplay: the map's ") + kind + " '" + place.name +
                                   "' has nothing to hold; left out");
                continue;
            }
            if (std::string(kind) == "WeaponPickup")
                BuildWeaponPickup(place.name, place.position, loot.items);
            else
                BuildContainer(place.name, place.position, loot.look, loot.items);
        }
    for (const LevelPlace* door : of("LockedDoor"))
        BuildLockedDoor(door->name, door->position, false,
                        door->size == engine::Vector3{} ? engine::Vector3{2, 3, 0.2f} : door->size);
    // The detector knows the deadly zone by its name, so every such place is a "Pool".
    for (const LevelPlace* zone : of("DeadlyZone")) BuildPool(zone->position, zone->size);
}

}  // namespace korvane::content
