/*
 * Checks the bookkeeping of MainMenuManager: balances, statistics, achievements, and what a save
 * keeps. Tests change the profile of the ProfileTest fixture through its methods, or set its
 * public fields to reach a boundary, then read back totals, entries or recorded trace lines.
 * GoogleTest builds a new fixture object for each test, while the last test carries state from one
 * manager to another through the save.
 */
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "content/profile_reader.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/storage/saves.h"
#include "platform/testing/test_world.h"
#include "support/profile_test.h"

using korvane::content::ProfileReader;
using nlohmann::json;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

namespace {

TEST_F(ProfileTest, ConsumeRulesAtAndBelowZero) {
    // The balance before the call decides the result: 30 less 50 may end at -20, but a start of
    // -20 goes to 0 whatever is taken, and a start of 0 stays there.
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
    // Taking the lowest int means adding one more than the largest int, so the result has to clamp
    // at the maximum.
    profile.mainMenuDetails.totalCash = 5;
    profile.consumeCash(std::numeric_limits<int>::min());
    EXPECT_EQ(profile.GetTotalCashCount(), std::numeric_limits<int>::max());
}

TEST_F(ProfileTest, TotalChangesAreTracedWithTheirDelta) {
    profile.addCash(250);
    auto lines = engine::Trace::RecordedEvents("profile");
    ASSERT_EQ(lines.size(), 1u);
    // Cash stands at 30 before the call, so the traced value is the new total, 280, beside the
    // delta of 250.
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
    // One line per kill: the two kills past the maximum of 3 are still traced, with the value held
    // at 3, and the bomb plant adds none.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines.back().find("\"kind\":\"EnemyKill\",\"value\":3"), std::string::npos);
}

TEST_F(ProfileTest, AchievementsFillInListOrderPastTheirMaximumUntilMarkedCompleted) {
    for (int i = 0; i < 12; ++i) profile.UpdateAchievements(Ach::Type::EnemyKill, 1);
    EXPECT_EQ(profile.gameAchievements[0].current, 12);
    EXPECT_EQ(profile.gameAchievements[1].current, 0);
    // This flag, not the amount, moves counting on: entry 0 took all 12 kills, and the thirteenth
    // goes to entry 1.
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
    // The authored profile is read first and the save is laid over it, so the changed values below
    // must come from the save.
    ASSERT_TRUE(ProfileReader::ReadAuthored(json::parse(kAuthoredProfile), again, error));
    ProfileReader::LoadSaved(again);
    EXPECT_EQ(again.GetTotalCashCount(), 280);
    EXPECT_FLOAT_EQ(again.SoundVolume(), 0.25f);
    EXPECT_EQ(again.GetGraphicsSettingsLevel(), GraphicsSettings::High);
    EXPECT_EQ(again.gameStats[2].current, 59);
    EXPECT_EQ(again.gameAchievements[2].current, 2);
    EXPECT_TRUE(again.gameAchievements[2].isRewadCollect);
}

}  // namespace
