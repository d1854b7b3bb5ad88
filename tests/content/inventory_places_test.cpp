// The inventory's things on the map: what stands at each named place, the doors turned to their
// doorways, and places the inventory has nothing for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/inventory_content.h"
#include "content/level_map.h"
#include "inventory/key_system.h"
#include "inventory/pick_up_item.h"
#include "platform/physics/box_collider.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

namespace {

using korvane::content::LevelMap;
using korvane::content::LevelPlace;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::PickUpItem;

// Assets are loaded once for the process and not unloaded here, so both tests share the same
// loaded content, while the world is a member and so is built anew for each test.
class InventoryPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!korvane::content::Assets::Loaded()) {
            ASSERT_TRUE(korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error))
                << error;
        }
        // Both tests judge by log text, and a "nothing to hold" line left by an earlier test would
        // fail the first of them, so the log starts empty.
        engine::Log::Clear();
    }
    static PickUpItem* ContainerNamed(const std::string& name) {
        for (auto* box : engine::FindAll<PickUpItem>(true))
            if (box->gameObject.name == name) return box;
        return nullptr;
    }
    static KeySystem* DoorNamed(const std::string& name) {
        for (auto* door : engine::FindAll<KeySystem>(true))
            if (door->gameObject.name == name) return door;
        return nullptr;
    }
    // How far the door's leaf reaches along X and Z in the world.
    static engine::Vector3 LeafExtent(KeySystem& door) {
        auto* leaf = door.transform.Find("Hinge/Leaf");
        // A door without a leaf gives a zero extent, so the caller's width check fails with
        // numbers instead of the test crashing.
        if (!leaf) return {};
        engine::Vector3 size = leaf->gameObject.GetComponent<engine::BoxCollider>()->size;
        // Only the width is turned into world space; the leaf's thickness is left out, which is
        // why callers expect 0 on the other axis. A 2.4 wide leaf turned a quarter about Y gives 0
        // along X and 2.4 or -2.4 along Z, and the abs below makes either direction of turn count
        // the same.
        engine::Vector3 along = leaf->Rotation() * engine::Vector3{size.x, 0, 0};
        return {std::abs(along.x), size.y, std::abs(along.z)};
    }
    engine::testing::World world;
};

TEST_F(InventoryPlaces, EveryPlaceOfTheMapHoldsItsThingsAndTheKeyLiesOutsideTheLockedBuildings) {
    const auto& layout = LevelMap::Layout();
    korvane::content::BuildInventoryPlaces(layout.places);
    world.Step();
    int keys = 0, containers = 0, doors = 0;
    for (const LevelPlace& place : layout.places) {
        SCOPED_TRACE(place.kind + " " + place.name);
        if (place.kind == "Container" || place.kind == "WeaponPickup") {
            ++containers;
            PickUpItem* box = ContainerNamed(place.name);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->pickUpItems.empty());
            // Comparing the two conditions checks both ways: a pickup must be a weapon model, and
            // a plain container must not be one.
            EXPECT_EQ(box->modelType == PickUpItem::ModelType::Weapon, place.kind == "WeaponPickup");
            EXPECT_NEAR(box->transform.Position().x, place.position.x, 1e-3f);
            EXPECT_NEAR(box->transform.Position().z, place.position.z, 1e-3f);
            // Boxes without the key are done here; only the one holding it goes on to the building
            // check.
            if (std::count(box->pickUpItems.begin(), box->pickUpItems.end(), InventoryType::LockKey) == 0)
                continue;
            // This counts boxes that hold the key, not the keys in them.
            ++keys;
            for (const auto& b : layout.buildings) {
                // The footprint is taken as lying along the axes. A building at x 10 with width 8
                // covers 6 to 14, and a key exactly on an edge counts as outside.
                bool inside = std::abs(place.position.x - b.position.x) < b.width * 0.5f &&
                              std::abs(place.position.z - b.position.z) < b.depth * 0.5f;
                EXPECT_FALSE(inside) << "the key is locked in " << b.name;
            }
        } else if (place.kind == "LockedDoor") {
            ++doors;
            KeySystem* door = DoorNamed(place.name);
            ASSERT_NE(door, nullptr);
            // The leaf spans the doorway: along X, or along Z where the place is deeper than wide.
            const float width = std::max(place.size.x, place.size.z);
            // A place of 0.3 by 2.4 is deeper than wide, so the expected leaf is 0 along X and 2.4
            // along Z. A square place counts as running along X.
            const bool acrossZ = place.size.z > place.size.x;
            engine::Vector3 leaf = LeafExtent(*door);
            EXPECT_NEAR(leaf.x, acrossZ ? 0 : width, 1e-3f);
            EXPECT_NEAR(leaf.z, acrossZ ? width : 0, 1e-3f);
        } else if (place.kind == "DeadlyZone") {
            auto* pool = engine::GameObject::Find("Pool");
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(pool->GetComponent<engine::BoxCollider>()->size, place.size);
            EXPECT_NEAR(pool->transform.Position().x, place.position.x, 1e-3f);
        }
    }
    // Without these counts a layout with no containers or doors would pass, because the loop would
    // check nothing.
    EXPECT_GT(containers, 0);
    EXPECT_GT(doors, 0);
    EXPECT_EQ(keys, 1) << "one key opens every door";
    EXPECT_FALSE(engine::Log::Contains("nothing to hold"));
}

TEST_F(InventoryPlaces, APlaceWithNothingToHoldIsLoggedAndADoorWithoutASizeGetsAPlainLeaf) {
    // The first two names are unknown to the inventory. The doors differ in size only: one has
    // none, the other is deeper along Z.
    const std::vector<LevelPlace> places = {
        {"Container", "NoSuchCrate", {5, 0, 5}, {}},
        {"WeaponPickup", "NoSuchRack", {8, 0, 5}, {}},
        {"LockedDoor", "PlainDoor", {0, 0, 10}, {}},
        {"LockedDoor", "SideDoor", {10, 0, 10}, {0.3f, 3, 2.4f}},
    };
    korvane::content::BuildInventoryPlaces(places);
    world.Step();
    // A place with nothing to hold gets no object at all, not an empty box.
    EXPECT_EQ(ContainerNamed("NoSuchCrate"), nullptr);
    EXPECT_EQ(ContainerNamed("NoSuchRack"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Container 'NoSuchCrate' has nothing to hold"));
    EXPECT_TRUE(engine::Log::Contains("WeaponPickup 'NoSuchRack' has nothing to hold"));
    // The door without a size falls back to a leaf 2 wide and 3 high along X. The other takes its
    // 2.4 depth as its width.
    const struct {
        const char* name;
        engine::Vector3 extent;
    } doors[] = {{"PlainDoor", {2, 3, 0}}, {"SideDoor", {0, 3, 2.4f}}};
    for (const auto& d : doors) {
        SCOPED_TRACE(d.name);
        KeySystem* door = DoorNamed(d.name);
        ASSERT_NE(door, nullptr);
        engine::Vector3 leaf = LeafExtent(*door);
        EXPECT_NEAR(leaf.x, d.extent.x, 1e-3f);
        EXPECT_NEAR(leaf.y, d.extent.y, 1e-3f);
        EXPECT_NEAR(leaf.z, d.extent.z, 1e-3f);
    }
}

}  // namespace
