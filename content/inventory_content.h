#pragma once
// The inventory's part of the level, built in code: the inventory screen with a list per item
// group, the quick slots and the pick-up panel on the HUD; the player's clothing and trigger
// contacts; and what the player meets on the map: containers, weapons lying on the ground,
// mystery boxes, locked doors and the "Pool" deadly zone.

#include <string>
#include <vector>

#include "core/generic.h"
#include "inventory/pick_up_item.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/scene.h"

class KeySystem;
class MainMenuManager;

namespace Korvane {
namespace GamePlay {
class GameplayUIController;
}
namespace Inventory {
class InventoryDetail;
class InventorySystem;
}  // namespace Inventory
}  // namespace Korvane

namespace korvane::content {

struct LevelPlace;

// The inventory of the level on the HUD. Build it right after the HUD and before the player,
// so that the inventory counts a pick or a use before the player's actions react to it.
Korvane::Inventory::InventorySystem& BuildInventory(Korvane::GamePlay::GameplayUIController& hud,
                                                    Korvane::Inventory::InventoryDetail& records,
                                                    MainMenuManager& profile);

// The player's garments, bare parts, drink bottle, inventory actions and trigger contacts.
void AddPlayerInventory(engine::GameObject& player);

using ItemKinds = std::vector<Korvane::Generic::InventoryType>;

// A box, bag or mystery box on the ground at `position`, holding `items`.
Korvane::Inventory::PickUpItem& BuildContainer(const std::string& name, engine::Vector3 position,
                                               Korvane::Inventory::PickUpItem::ModelType look,
                                               ItemKinds items);
// Weapons lying on the ground: a model for every firearm kind, shown while it is still there.
Korvane::Inventory::PickUpItem& BuildWeaponPickup(const std::string& name, engine::Vector3 position,
                                                  ItemKinds weapons);
// Makes `root` a container on the pickups' layer: a PickUpItem with a model per kind of
// container (children named "BoxModel", "BagModel" and "MysteryBoxModel" are used when the
// prefab brings them, made otherwise, standing on the floor of its trigger box) and its take
// effect. The soldiers' pooled mystery box (MysteryBoxPrefab) is made so; the pool places it at a
// killed enemy's body and fills it through its DropContainer face.
Korvane::Inventory::PickUpItem& AddPickUpItem(engine::GameObject& root,
                                              Korvane::Inventory::PickUpItem::ModelType look);
// A locked door whose leaf (`leaf` metres; across Z when it is deeper than wide) swings on a hinge
// at its edge, standing on the ground at `position`; its trigger is in front and behind.
KeySystem& BuildLockedDoor(const std::string& name, engine::Vector3 position, bool openThroughKick = false,
                           engine::Vector3 leaf = {2, 3, 0.2f});

// The deadly zone "Pool": a trigger box standing on the ground at `position`.
engine::GameObject& BuildPool(engine::Vector3 position, engine::Vector3 size);

// What the level's map holds for the inventory, at its named places: containers and weapons lying
// on the ground with what each holds, the locked doors and the pool. A container place with
// nothing to hold is logged and left out.
void BuildInventoryPlaces(const std::vector<LevelPlace>& places);

}  // namespace korvane::content
