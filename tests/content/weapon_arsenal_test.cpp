/*
 * Checks that WeaponArsenal::Read turns weapon JSON into records, one for each slot, and that a
 * record's ApplyTo sets up a WeaponBehaviour. The first test reads the shipped weapons.json and
 * applies four of its records to one behaviour in turn. The second breaks one thing at a time in a
 * small valid asset and expects Read to fail, name the field and leave the arsenal empty.
 */
#include "content/weapon_arsenal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/assets.h"
#include "content/json_reader.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/runtime/game_object.h"
#include "platform/testing/test_world.h"

using korvane::content::WeaponArsenal;
using nlohmann::json;
namespace Slot = engine::fps::WeaponSlot;

namespace {

TEST(WeaponArsenal, TheShippedAssetArmsEverySlotWithItsOwnKind) {
    engine::testing::World world;
    json asset;
    std::string error;
    ASSERT_TRUE(korvane::content::JsonReader::ParseFile(
        korvane::content::Assets::DefaultFolder() + "/weapons.json", asset, error))
        << error;
    WeaponArsenal arsenal;
    ASSERT_TRUE(WeaponArsenal::Read(asset, arsenal, error)) << error;
    // Slot 0 holds no weapon, hence Count - 1. With slots limited to Knife and above and
    // duplicates refused, as the second test shows, this count means that no slot is left out.
    ASSERT_EQ(arsenal.weapons.size(), static_cast<std::size_t>(Slot::Count - 1));
    for (const auto& w : arsenal.weapons) EXPECT_GE(w.slot, Slot::Knife) << w.name;

    auto& go = engine::GameObject::Create("W");
    // One behaviour takes all the records in turn, so ApplyTo must also overwrite what the last
    // record set: after the ShotGun's 8 pellets the RPG_7 must bring them back to 1, and the M4
    // must clear the RPG_7's explosive flag.
    auto& weapon = go.AddComponent<engine::fps::WeaponBehaviour>();
    struct Case {
        int slot;
        const char* name;
        bool melee, explosive;
        int pellets;
    } cases[] = {{Slot::Knife, "Knife", true, false, 1},
                 {Slot::ShotGun, "ShotGun", false, false, 8},
                 {Slot::RPG_7, "RPG_7", false, true, 1},
                 {Slot::M4, "M4", false, false, 1}};
    for (const auto& c : cases) {
        const WeaponArsenal::Record* record = nullptr;
        for (const auto& w : arsenal.weapons)
            if (w.slot == c.slot) record = &w;
        // Stops the test before a slot without a record is dereferenced below.
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->name, c.name);
        record->ApplyTo(weapon);
        EXPECT_EQ(weapon.IsMelee(), c.melee) << c.name;
        EXPECT_EQ(weapon.IsExplosive(), c.explosive) << c.name;
        EXPECT_EQ(weapon.pellets, c.pellets) << c.name;
        EXPECT_EQ(weapon.ammo, weapon.magazineSize) << "a full magazine";
        // Sideways recoil is derived as half of the upward recoil.
        EXPECT_FLOAT_EQ(weapon.recoilSide, weapon.recoilUp * 0.5f);
    }
    ASSERT_TRUE(arsenal.grenade);
    EXPECT_GT(arsenal.grenade->fuseTime, 0);
}

TEST(WeaponArsenal, BadRecordsAreRefusedByName) {
    // The smallest asset the cases start from; with one record in slot 1, a second record in slot
    // 1 is a duplicate.
    const char* base = R"({"weapons": [{"slot": 1, "name": "Knife", "inventoryType": 25, "damage": 50,
                                        "range": 2, "magazineSize": 1}]})";
    // A JSON pointer, the value to put there and the field the error must name. A null value means
    // that the member is removed, not set to null. 4294967297 is 2^32 + 1 and would pass as a
    // magazine of 1 through a 32-bit read.
    struct Case {
        const char* path;
        json value;
        const char* field;
    } cases[] = {
        {"/weapons/0/slot", 0, "weapons[0].slot"},
        {"/weapons/0/slot", Slot::Count, "weapons[0].slot"},
        {"/weapons/0/damage", nullptr, "weapons[0].damage"},
        {"/weapons/0/damage", 1e39, "weapons[0].damage"},
        {"/weapons/0/magazineSize", 0, "weapons[0].magazineSize"},
        {"/weapons/0/magazineSize", 4294967297LL, "weapons[0].magazineSize"},
        {"/weapons/0/range", 0, "weapons[0].range"},
        {"/weapons/0/canAim", "no", "weapons[0].canAim"},
        {"/weapons/1",
         json::parse(R"({"slot": 1, "name": "Again", "inventoryType": 1, "damage": 1, "range": 1,
                                      "magazineSize": 1})"),
         "weapons[1].slot"},
        {"/weapons", nullptr, "weapons"},
    };
    for (const auto& c : cases) {
        json asset = json::parse(base);
        json::json_pointer at(c.path);
        // Removal goes through the parent: for /weapons/0/damage it erases "damage" from record 0.
        // Assigning to /weapons/1 appends, since the array has one element.
        if (c.value.is_null())
            asset[at.parent_pointer()].erase(at.back());
        else
            asset[at] = c.value;
        WeaponArsenal arsenal;
        std::string error;
        EXPECT_FALSE(WeaponArsenal::Read(asset, arsenal, error)) << c.path;
        // The quotes make the match exact; without them, "weapons" would also be found inside
        // "weapons[0].slot".
        EXPECT_NE(error.find(std::string("'") + c.field + "'"), std::string::npos) << error;
        // Holds even for the duplicate slot, where record 0 was good and only record 1 fails.
        EXPECT_TRUE(arsenal.weapons.empty());
    }
}

}  // namespace
