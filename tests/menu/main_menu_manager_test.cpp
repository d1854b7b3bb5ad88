#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/storage/saves.h"
#include "platform/testing/test_world.h"

using nlohmann::json;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

namespace {

const char* kAuthored = R"({
  "mainMenuDetails": {"totalCash": 30, "soundsVolume": 0.8, "musicVolume": 0.6, "sensitivityValue": 1.5,
                      "graphicsSettings": 1},
  "gameStats": [
    {"Title": "Kills", "max": 3, "current": 0, "type": 0},
    {"Title": "Kills again", "max": 100, "current": 0, "type": 0},
    {"Title": "Time", "max": 1000, "current": 0, "textType": 2, "type": 4}
  ],
  "gameAchievements": [
    {"Title": "10 kills", "max": 10, "type": 0},
    {"Title": "50 kills", "max": 50, "type": 0},
    {"Title": "Planter", "max": 5, "type": 1}
  ]
})";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(profile.LoadAuthored(json::parse(kAuthored), error)) << error;
    }
    engine::testing::World world;
    MainMenuManager profile;
};

TEST_F(ProfileTest, ConsumeRulesAtAndBelowZero) {
    struct Case {
        int start, take, expected;
    } cases[] = {{30, 50, -20}, {0, 50, 0}, {-20, 5, 0}, {100, 40, 60}};
    for (const auto& c : cases) {
        profile.mainMenuDetails.totalCash = c.start;
        profile.consumeCash(c.take);
        EXPECT_EQ(profile.GetTotalCashCount(), c.expected) << c.start << " - " << c.take;
        profile.mainMenuDetails.totalCoins = c.start;
        profile.consumeCoins(c.take);
        EXPECT_EQ(profile.GetTotalCoinsCount(), c.expected);
    }
    for (int spins : {0, 1}) {
        profile.mainMenuDetails.totalSpins = spins;
        profile.consumeSpin();
        EXPECT_EQ(profile.GetTotalSpins(), 0);
    }
}

TEST_F(ProfileTest, TotalsSaturateInsteadOfOverflowing) {
    profile.mainMenuDetails.totalCash = std::numeric_limits<int>::max() - 10;
    profile.addCash(100);
    EXPECT_EQ(profile.GetTotalCashCount(), std::numeric_limits<int>::max());
    profile.mainMenuDetails.totalCash = std::numeric_limits<int>::min() + 10;
    profile.consumeCash(100);  // a negative balance is reset, not lowered
    EXPECT_EQ(profile.GetTotalCashCount(), 0);
    profile.mainMenuDetails.totalCash = 5;
    profile.consumeCash(std::numeric_limits<int>::min());
    EXPECT_EQ(profile.GetTotalCashCount(), std::numeric_limits<int>::max());
}

TEST_F(ProfileTest, TotalChangesAreTracedWithTheirDelta) {
    profile.addCash(250);
    auto lines = engine::Trace::RecordedEvents("profile");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"field\":\"totalCash\",\"value\":280,\"delta\":250"), std::string::npos)
        << lines[0];
    EXPECT_TRUE(engine::Log::Contains("250 cash Added"));
}

TEST_F(ProfileTest, StatisticsFillTheFirstEntryOfTheirKindUpToItsMaximum) {
    for (int i = 0; i < 5; ++i) profile.UpdateStatistics(Stats::Type::EnemyKill, 1);
    EXPECT_EQ(profile.gameStats[0].current, 3);
    EXPECT_EQ(profile.gameStats[1].current, 0) << "later entries of the kind are never touched";
    profile.UpdateStatistics(Stats::Type::BombPlant, 1);  // no entry of that kind
    EXPECT_EQ(profile.gameStats[2].current, 0);
    auto lines = engine::Trace::RecordedEvents("statistic");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines.back().find("\"kind\":\"EnemyKill\",\"value\":3"), std::string::npos);
}

TEST_F(ProfileTest, AchievementsFillInListOrderPastTheirMaximumUntilMarkedCompleted) {
    for (int i = 0; i < 12; ++i) profile.UpdateAchievements(Ach::Type::EnemyKill, 1);
    EXPECT_EQ(profile.gameAchievements[0].current, 12);
    EXPECT_EQ(profile.gameAchievements[1].current, 0);
    profile.gameAchievements[0].isCompleted = true;
    profile.UpdateAchievements(Ach::Type::EnemyKill, 1);
    EXPECT_EQ(profile.gameAchievements[1].current, 1);
}

TEST_F(ProfileTest, SurvivesASaveAndLoad) {
    profile.addCash(250);
    profile.SetSoundVolume(0.25f);
    profile.SetGraphicsSettingsLevel(GraphicsSettings::High);
    profile.UpdateStatistics(Stats::Type::SurvivalTime, 59);
    profile.UpdateAchievements(Ach::Type::BombPlant, 2);
    profile.gameAchievements[2].isRewadCollect = true;
    profile.SaveNow();
    EXPECT_FALSE(profile.Dirty());

    MainMenuManager again;
    std::string error;
    ASSERT_TRUE(again.LoadAuthored(json::parse(kAuthored), error));
    again.LoadSaved();
    EXPECT_EQ(again.GetTotalCashCount(), 280);
    EXPECT_FLOAT_EQ(again.SoundVolume(), 0.25f);
    EXPECT_EQ(again.GetGraphicsSettingsLevel(), GraphicsSettings::High);
    EXPECT_EQ(again.gameStats[2].current, 59);
    EXPECT_EQ(again.gameAchievements[2].current, 2);
    EXPECT_TRUE(again.gameAchievements[2].isRewadCollect);
}

TEST_F(ProfileTest, OutOfRangeSavedSettingsFallBackToTheAuthoredValues) {
    const char* bad[][2] = {
        {"soundsVolume", "1.5"},    {"musicVolume", "-0.1"},   {"sensitivityValue", "0"},
        {"sensitivityValue", "-3"}, {"graphicsSettings", "7"},
    };
    for (const auto& b : bad) {
        engine::Log::Clear();
        MainMenuManager p;
        std::string error;
        ASSERT_TRUE(p.LoadAuthored(json::parse(kAuthored), error));
        p.ApplySave(json::parse(std::string(R"({"mainMenuDetails": {")") + b[0] + "\": " + b[1] + "}}"));
        EXPECT_FLOAT_EQ(p.SoundVolume(), 0.8f) << b[0];
        EXPECT_FLOAT_EQ(p.MusicVolume(), 0.6f) << b[0];
        EXPECT_FLOAT_EQ(p.SensitivityValue(), 1.5f) << b[0];
        EXPECT_EQ(p.GetGraphicsSettingsLevel(), GraphicsSettings::Medium) << b[0];
        EXPECT_TRUE(engine::Log::Contains("out of range")) << b[0];
    }
}

TEST_F(ProfileTest, SavedEntriesThatNoLongerMatchAreDroppedNotMisapplied) {
    profile.ApplySave(json::parse(R"({
        "gameStats": [{"type": 4, "current": 2}, {"type": 0, "current": 7}],
        "gameAchievements": [{"type": 0, "current": 4}, {"type": 0, "current": 1}, {"type": 1, "current": 3},
                             {"type": 2, "current": 9}]
    })"));
    EXPECT_EQ(profile.gameStats[0].current, 0) << "entry 0 is a kill counter, not the survival time";
    EXPECT_EQ(profile.gameStats[1].current, 7);
    EXPECT_EQ(profile.gameAchievements[0].current, 4);
    EXPECT_EQ(profile.gameAchievements[2].current, 3);
    EXPECT_EQ(engine::Log::Count("no longer matches"), 2) << "the stats entry 0 and the extra achievement";
}

TEST_F(ProfileTest, AnUnreadableSaveIsKeptAsideAndPlayStartsFromTheAuthoredValues) {
    ASSERT_TRUE(engine::Saves::Put(MainMenuManager::kSaveName, "{not json"));
    profile.LoadSaved();
    EXPECT_EQ(profile.GetTotalCashCount(), 30);
    EXPECT_EQ(engine::Saves::Get("profile.unreadable-1").value_or(""), "{not json");
    EXPECT_TRUE(engine::Log::Contains("could not be read"));
}

TEST(ProfileAsset, BrokenAuthoredProfilesAreRefused) {
    const char* broken[] = {
        R"([])",
        R"({"mainMenuDetails": {"graphicsSettings": 3}})",
        R"({"mainMenuDetails": {"soundsVolume": 2}})",
        R"({"gameStats": [{"Title": "x"}]})",
        R"({"gameStats": {}})",
        R"({"gameAchievements": [{"type": 9}]})",
    };
    for (const char* text : broken) {
        MainMenuManager p;
        std::string error;
        EXPECT_FALSE(p.LoadAuthored(json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
