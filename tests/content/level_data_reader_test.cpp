/*
 * Checks how the level's JSON becomes game data. A read either fills the game data or refuses the
 * whole asset, with an error that quotes the path of the first fault and counts the rest. Refusals
 * are produced from one good asset with a single field changed, so the fault can only come from
 * that field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/level_data_reader.h"
#include "core/game_data.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

using korvane::content::LevelDataReader;
using Korvane::Controller::GameData;
using Korvane::MiniMap::MM_ItemType;
using nlohmann::json;

namespace {

// Two items share type 0, with sizes 10 and 30, and the lookup must give the 10. A kind without an
// item gives null and a log line, so callers have to check the pointer.
TEST(GameData, MiniMapItemIsTheFirstOfItsKindAndAMissingKindIsLogged) {
    engine::testing::World world;
    GameData g;
    std::string error;
    ASSERT_TRUE(LevelDataReader::Read(nlohmann::json::parse(R"({
        "data": {"defuseTime": 10}, "mission": {"icons": []},
        "minMap": {"height": 120, "mm_Items": [
            {"Type": 0, "Size": 10}, {"Type": 1, "name": "Me"}, {"Type": 0, "Size": 30}]}
    })"),
                                      g, error))
        << error;
    EXPECT_FLOAT_EQ(g.minMapHeight(), 120);
    ASSERT_NE(g.GetMiniMapItem(MM_ItemType::Enemy), nullptr);
    EXPECT_FLOAT_EQ(g.GetMiniMapItem(MM_ItemType::Enemy)->Size, 10);
    EXPECT_EQ(g.GetMiniMapItem(MM_ItemType::Player)->name, "Me");
    EXPECT_EQ(g.GetMiniMapItem(MM_ItemType::Hostages), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Hostages Add Item Data .......GameData."));
}

TEST(GameData, BrokenAssetsAreRefusedWithTheirFault) {
    // The shapes are wrong in different ways: a list at the top, an unknown type, text or a number
    // where something else belongs. Some texts also lack required fields, so only the presence of
    // an error is checked, not its words.
    const char* broken[] = {
        R"([1,2])",
        R"({"minMap": {"mm_Items": [{"Type": 5}]}})",
        R"({"minMap": {"mm_Items": "none"}})",
        R"({"data": {"hasBomb": "two"}})",
        R"({"mission": {"icons": 3}})",
    };
    for (const char* text : broken) {
        GameData g;
        std::string error;
        EXPECT_FALSE(LevelDataReader::Read(nlohmann::json::parse(text), g, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The shipped asset with one field replaced (or removed, for a null value).
json Authored(const char* path, json value) {
    json asset = json::parse(R"({
        "data": {"hasBomb": 0, "defuseTime": 10},
        "minMap": {"height": 100, "mm_Items": [{"Type": 0, "Size": 20, "IconColor": [1, 0.2, 0.2, 1]}]},
        "mission": {"icons": ["none"]}
    })");
    json::json_pointer at(path);
    // A null stands for removal, so the key is erased from its parent object. Writing null instead
    // would leave the field present and test something else.
    if (value.is_null())
        asset[at.parent_pointer()].erase(at.back());
    else
        asset[at] = value;
    return asset;
}

TEST(LevelDataReader, MissingRequiredAndOutOfRangeFieldsAreRefusedByName) {
    // Large integers are there to catch wrapping: 4294967296 is 2 to the 32nd and would turn into
    // a valid 0 in a 32 bit field.
    struct Case {
        const char* path;
        json value;
        const char* field;
    } cases[] = {
        {"/data/defuseTime", nullptr, "data.defuseTime"},
        {"/data/defuseTime", 1e39, "data.defuseTime"},  // beyond float: infinity
        {"/data/defuseTime", 0, "data.defuseTime"},
        {"/data/hasBomb", -1, "data.hasBomb"},
        {"/data/hasBomb", 4294967296LL, "data.hasBomb"},
        {"/minMap/height", nullptr, "minMap.height"},
        {"/minMap/height", -1e300, "minMap.height"},
        {"/minMap/mm_Items/0/Type", 4294967296LL, "minMap.mm_Items[0].Type"},  // 0 once wrapped
        {"/minMap/mm_Items/0/Size", "big", "minMap.mm_Items[0].Size"},
        {"/minMap/mm_Items/0/IconColor", json::array({1, 1, 1e39, 1}), "minMap.mm_Items[0].IconColor.b"},
        {"/minMap/mm_Items/0/IconColor", json::array({1, 1}), "minMap.mm_Items[0].IconColor"},
        {"/minMap/mm_Items", nullptr, "minMap.mm_Items"},
        {"/mission", nullptr, "mission"},
        {"/data", nullptr, "data"},
    };
    for (const auto& c : cases) {
        GameData g;
        // The asset says 10, so a 3 after the refusal shows that no field was copied before the
        // fault was found.
        g.SetDefuseTime(3);
        std::string error;
        EXPECT_FALSE(LevelDataReader::Read(Authored(c.path, c.value), g, error)) << c.path << " " << c.value;
        // The quotes are part of the search, so 'data' does not match an error about
        // 'data.hasBomb'.
        EXPECT_NE(error.find(std::string("'") + c.field + "'"), std::string::npos) << error;
        EXPECT_FLOAT_EQ(g.DefuseTime(), 3) << "a refused asset changes nothing";
    }
    GameData g;
    std::string error;
    // An empty object lacks data, minMap and mission. The first is named and the other two are
    // counted.
    EXPECT_FALSE(LevelDataReader::Read(json::object(), g, error));
    EXPECT_NE(error.find("'data' is missing (and 2 more faults)"), std::string::npos) << error;
    // The same object that was refused just before can be read again. A hasBomb of 2 counts as
    // true, like any count above 0 here.
    ASSERT_TRUE(LevelDataReader::Read(Authored("/data/hasBomb", 2), g, error)) << error;
    EXPECT_TRUE(g.HasBomb());
}

}  // namespace
