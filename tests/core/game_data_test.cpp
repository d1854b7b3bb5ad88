#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/game_data.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

using Korvane::Controller::GameData;
using Korvane::MiniMap::MM_ItemType;

namespace {

TEST(GameData, BombAndDefuseKitCounters) {
    GameData g;
    EXPECT_FALSE(g.HasBomb());
    g.SetBomb(1);
    EXPECT_TRUE(g.HasBomb());
    g.SetBomb(-1);
    EXPECT_FALSE(g.HasBomb());
    g.SetDefuseKit(2);
    g.UsedDefuseKit();
    EXPECT_TRUE(g.HasDefuseKit());
    g.UsedDefuseKit();
    EXPECT_FALSE(g.HasDefuseKit());
}

TEST(GameData, MiniMapItemIsTheFirstOfItsKindAndAMissingKindIsLogged) {
    engine::testing::World world;
    GameData g;
    std::string error;
    ASSERT_TRUE(g.Load(nlohmann::json::parse(R"({
        "minMap": {"height": 120, "mm_Items": [
            {"Type": 0, "Size": 10}, {"Type": 1, "name": "Me"}, {"Type": 0, "Size": 30}]}
    })"),
                       error))
        << error;
    EXPECT_FLOAT_EQ(g.minMapHeight(), 120);
    ASSERT_NE(g.GetMiniMapItem(MM_ItemType::Enemy), nullptr);
    EXPECT_FLOAT_EQ(g.GetMiniMapItem(MM_ItemType::Enemy)->Size, 10);
    EXPECT_EQ(g.GetMiniMapItem(MM_ItemType::Player)->name, "Me");
    EXPECT_EQ(g.GetMiniMapItem(MM_ItemType::Hostages), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Hostages Add Item Data .......GameData."));
}

TEST(GameData, BrokenAssetsAreRefusedWithTheirFault) {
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
        EXPECT_FALSE(g.Load(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
