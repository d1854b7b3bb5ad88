/*
 * Checks inventory records from the authored asset through play to the save and back. Content is
 * read into one shared records object, tests change it as the game would, and saving followed by a
 * fresh load shows what the save alone carries. The fixture's tests use the shipped asset, while
 * the plain tests feed small JSON texts straight to the reader. The order matters in a restart:
 * the authored records are loaded first, and the save is applied over them.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "content/assets.h"
#include "content/inventory_records.h"
#include "inventory/inventory_detail.h"
#include "platform/runtime/log.h"
#include "platform/storage/saves.h"
#include "platform/testing/test_world.h"

namespace content = korvane::content;
using Korvane::Generic::InventoryGroup;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::InventoryDetail;
using nlohmann::json;

namespace {

// Tests here change amounts and purchases in the shared records, so the asset is loaded before
// each one and unloaded after it. A failed load in SetUp is fatal, and the test body is then
// skipped.
class InventoryRecords : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content::Assets::Load(content::Assets::DefaultFolder(), error)) << error;
    }
    void TearDown() override { content::Assets::Unload(); }
    engine::testing::World world;
};

TEST_F(InventoryRecords, TheAssetHasOneRecordPerKindInEveryGroupWithIcons) {
    auto& records = content::Assets::Inventory();
    std::set<int> kinds, groups;
    for (const auto& d : records.ivList) {
        // The insert reports false when the kind is already in the set, so a second record of one
        // kind fails here with its name.
        EXPECT_TRUE(kinds.insert(static_cast<int>(d.type)).second) << d.name;
        groups.insert(static_cast<int>(d.uiGroup));
        EXPECT_NE(d.ivSprite, nullptr) << d.name;
        EXPECT_EQ(d.name, Korvane::Generic::Name(d.type));
    }
    // Kinds are given by number because the asset stores them as numbers; renumbering the enum
    // would break this check. Together with the range 30 to 43 below, 32 kinds must be there, and
    // further ones are allowed.
    for (int v : {56, 57, 58, 59, 60, 61, 20, 25, 44, 45, 46, 47, 48, 49, 50, 51, 52, 62})
        EXPECT_EQ(kinds.count(v), 1u) << v;
    for (int v = 30; v <= 43; ++v) EXPECT_EQ(kinds.count(v), 1u) << v;
    EXPECT_EQ(kinds.count(static_cast<int>(InventoryType::None)), 0u);
    // The sets must be equal, so every group from 0 to 5 needs a record and no record may use
    // another group.
    EXPECT_EQ(groups, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // What a new player starts a level with.
    EXPECT_TRUE(records.getCurrentDetail(InventoryType::M1911)->purchased);
    EXPECT_GT(records.getCurrentDetail(InventoryType::M1911)->amount, 0);
    EXPECT_FALSE(records.getCurrentDetail(InventoryType::Ak47)->purchased);
    EXPECT_FALSE(records.getCurrentDetail(InventoryType::Ak47)->picked);
}

TEST_F(InventoryRecords, AssetsAreOneObjectForTheWholeRun) {
    auto& records = content::Assets::Inventory();
    records.getCurrentDetail(InventoryType::Bomb)->amount = 3;
    // The addresses are compared as well as the amount, since a copy holding the same 3 would pass
    // the second check alone.
    EXPECT_EQ(&content::Assets::Inventory(), &records);
    EXPECT_EQ(content::Assets::Inventory().getCurrentDetail(InventoryType::Bomb)->amount, 3);
}

// Record numbers in the faults count from 0, so in the repeated kind case it is the second record,
// number 1, that gets the blame.
TEST(InventoryRecordsRead, BrokenRecordsNameTheRecordAndTheFault) {
    const struct {
        const char* asset;
        const char* fault;
    } cases[] = {
        {R"([])", "'ivList'"},
        {R"({"ivList": {}})", "'ivList'"},
        {R"({"ivList": [{"type": 56}, 7]})", "record 1 is not an object"},
        {R"({"ivList": [{"name": "x"}]})", "record 0 has no known 'type'"},
        {R"({"ivList": [{"type": 99}]})", "record 0 has no known 'type'"},
        {R"({"ivList": [{"type": 56, "uiGroup": 6}]})", "unknown 'uiGroup' 6"},
        {R"({"ivList": [{"type": 56, "weaponGroup": -1}]})", "unknown 'weaponGroup'"},
        {R"({"ivList": [{"type": 56}, {"type": 56}]})", "record 1 repeats the kind M1911"},
        {R"({"ivList": [{"type": 56, "amount": "many"}]})", "wrong type"},
        {R"({"ivList": [{"type": 56, "priceInCash": -5}]})", "negative price"},
    };
    for (const auto& c : cases) {
        InventoryDetail records;
        // One record is put in beforehand so that a list cleared by a failed read would show; with
        // an empty list it would look untouched.
        records.ivList.resize(1);
        std::string error;
        EXPECT_FALSE(content::ReadInventoryRecords(json::parse(c.asset), records, error)) << c.asset;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.asset << " gave: " << error;
        EXPECT_EQ(records.ivList.size(), 1u) << "a broken asset leaves the records as they were";
    }
}

// Being picked needs either an amount or ownership. Kind 44 has neither and loses its mark, 45
// keeps it through its amount of 2, and 25 keeps it at amount 0 because it is purchased.
TEST(InventoryRecordsRead, AnEmptyRecordThatIsNotOwnedIsNotPicked) {
    InventoryDetail records;
    std::string error;
    ASSERT_TRUE(content::ReadInventoryRecords(json::parse(R"({"ivList": [
        {"type": 44, "picked": true, "amount": 0},
        {"type": 45, "picked": true, "amount": 2},
        {"type": 25, "picked": true, "amount": 0, "purchased": true}]})"),
                                              records, error))
        << error;
    EXPECT_FALSE(records.getCurrentDetail(InventoryType::Drinks)->picked);
    EXPECT_TRUE(records.getCurrentDetail(InventoryType::Foods)->picked);
    EXPECT_TRUE(records.getCurrentDetail(InventoryType::Knife)->picked);
    EXPECT_EQ(records.getCurrentDetail(InventoryType::Knife)->uiGroup, InventoryGroup::Weapon)
        << "a group left out is the first group";
}

TEST_F(InventoryRecords, BoughtItemsAndAmountsSurviveARestart) {
    auto& records = content::Assets::Inventory();
    content::LoadSavedInventory(records);
    auto* ak = records.getCurrentDetail(InventoryType::Ak47);
    ak->purchased = true;  // as the weapon store buys it
    ak->amount = ak->pickAmount;
    records.getCurrentDetail(InventoryType::Drinks)->amount = 50;
    content::SaveInventoryIfChanged(records);

    // Reopening the saves and loading the assets again puts the authored records back, so whatever
    // differs after the next LoadSavedInventory came from the save.
    engine::Saves::Reopen();
    std::string error;
    ASSERT_TRUE(content::Assets::Load(content::Assets::DefaultFolder(), error)) << error;
    auto& again = content::Assets::Inventory();
    EXPECT_FALSE(again.getCurrentDetail(InventoryType::Ak47)->purchased)
        << "authored before the save is read";
    content::LoadSavedInventory(again);
    EXPECT_TRUE(again.getCurrentDetail(InventoryType::Ak47)->purchased);
    // Nothing above sets picked, and the asset has it off for this weapon, so the trip through the
    // save turns it on for an owned one.
    EXPECT_TRUE(again.getCurrentDetail(InventoryType::Ak47)->picked);
    // The 60 is the record's authored pickAmount, copied into the amount before saving.
    EXPECT_FLOAT_EQ(again.getCurrentDetail(InventoryType::Ak47)->amount, 60);
    EXPECT_FLOAT_EQ(again.getCurrentDetail(InventoryType::Drinks)->amount, 50);
    // A weapon that was not bought stays unowned, so the save does not mark its neighbours.
    EXPECT_FALSE(again.getCurrentDetail(InventoryType::M4)->purchased);
}

TEST_F(InventoryRecords, BadSaveEntriesAreDroppedAndAnUnreadableSaveIsKeptAside) {
    auto& records = content::Assets::Inventory();
    engine::Log::Clear();
    // Only the first entry is good. Kind 99 is unknown, the next has text where a bool belongs,
    // and the last has a negative amount, which makes the three drops counted below.
    content::ApplyInventorySave(json::parse(R"({"ivList": [
        {"type": 59, "purchased": true, "amount": 30},
        {"type": 99, "purchased": true, "amount": 1},
        {"type": 60, "purchased": "yes", "amount": 1},
        {"type": 61, "purchased": true, "amount": -4}]})"),
                                records);
    EXPECT_TRUE(records.getCurrentDetail(InventoryType::Ak47)->purchased);
    EXPECT_FALSE(records.getCurrentDetail(InventoryType::M4)->purchased);
    // An entry is dropped whole: its purchased flag was valid, but the bad amount keeps it from
    // being applied.
    EXPECT_FALSE(records.getCurrentDetail(InventoryType::Sniper)->purchased);
    EXPECT_EQ(engine::Log::Count("does not match a record and is dropped"), 3);

    // The text is not JSON, so loading cannot use it. It must still survive, both as a copy under
    // a new name and, until something changes, in its own place.
    engine::Saves::Put(content::kInventorySaveName, "{not json");
    content::LoadSavedInventory(records);
    EXPECT_TRUE(engine::Log::Contains("kept as 'inventory.unreadable-1'"));
    EXPECT_EQ(engine::Saves::Get("inventory.unreadable-1").value_or(""), "{not json");
    // The rifle applied before the load does not count as a change here; only what changes after
    // the load leads to a write.
    content::SaveInventoryIfChanged(records);
    EXPECT_EQ(engine::Saves::Get(content::kInventorySaveName).value_or(""), "{not json")
        << "nothing changed, nothing written";
    records.getCurrentDetail(InventoryType::Foods)->amount = 1;
    content::SaveInventoryIfChanged(records);
    // Now the unreadable text is replaced by a real save. Amounts are written as floats, hence 1.0
    // and not 1.
    EXPECT_NE(engine::Saves::Get(content::kInventorySaveName)->find("\"amount\":1.0"), std::string::npos);
}

}  // namespace
