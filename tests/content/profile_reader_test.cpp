/*
 * Checks how JSON becomes the player's profile in a MainMenuManager. ReadAuthored fills it first
 * from the authored text and refuses a broken one with an error. ApplySave then lays saved values
 * over it, and a saved value that does not fit leaves the authored one in place. LoadSaved does
 * the same from the text kept in Saves. Faults in a save go to the shared log, gathered into one
 * error line, so a test that counts errors needs a log holding nothing from before.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/profile_reader.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/storage/saves.h"
#include "platform/testing/test_world.h"
#include "support/profile_test.h"

using korvane::content::ProfileReader;
using nlohmann::json;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

namespace {

TEST_F(ProfileTest, OutOfRangeAndWrongTypedSavedValuesFallBackToTheAuthoredValues) {
    // A field of mainMenuDetails and the raw JSON text for its value. The text is pasted in
    // unquoted, so a saved string has to bring its own quotes, as "\"3\"" does.
    const char* bad[][2] = {
        {"soundsVolume", "1.5"},
        {"musicVolume", "-0.1"},
        {"sensitivityValue", "0"},
        {"sensitivityValue", "-3"},
        {"sensitivityValue", "1e39"},  // beyond float: would load as infinity
        {"graphicsSettings", "7"},
        {"graphicsSettings", "4294967297"},     // wraps to 1 through a 32-bit read
        {"totalCash", "18446744073709551516"},  // wraps to -100 through a signed read
        {"totalCash", "-5"},
        {"totalCoins", "2147483648"},
        {"totalXP", "-1"},
        {"totalSpins", "\"3\""},
        {"selectedLevel", "0"},
        {"unlockedLevels", "-2"},
        {"selectedMission", "1.5"},
        {"isSoundsON", "1"},
    };
    for (const auto& b : bad) {
        // Exactly one error is expected per row, so the previous row's line has to go first.
        engine::Log::Clear();
        // A fresh manager per row, so that a bad value let through by one row cannot show up in
        // the next.
        MainMenuManager p;
        std::string error;
        ASSERT_TRUE(ProfileReader::ReadAuthored(json::parse(kAuthoredProfile), p, error));
        // The first row builds {"mainMenuDetails": {"soundsVolume": 1.5}}. Fields left out of the
        // save keep their authored values, so the checks below hold for all rows alike.
        ProfileReader::ApplySave(
            json::parse(std::string(R"({"mainMenuDetails": {")") + b[0] + "\": " + b[1] + "}}"), p);
        const auto& d = p.mainMenuDetails;
        EXPECT_FLOAT_EQ(p.SoundVolume(), 0.8f) << b[0];
        EXPECT_FLOAT_EQ(p.MusicVolume(), 0.6f) << b[0];
        EXPECT_FLOAT_EQ(p.SensitivityValue(), 1.5f) << b[0];
        EXPECT_EQ(p.GetGraphicsSettingsLevel(), GraphicsSettings::Medium) << b[0];
        EXPECT_EQ(d.totalCash, 30) << b[0];
        // A row changes one field, so checking the sum is enough: totalXP at -1 would make it -1,
        // and nothing else could cancel that out.
        EXPECT_EQ(d.totalCoins + d.totalXP + d.totalSpins, 0) << b[0];
        EXPECT_EQ(d.selectedLevel + d.unlockedLevels + d.selectedMission, 3) << b[0];
        EXPECT_TRUE(d.isSoundsON) << b[0];
        auto errors = engine::Log::Errors();
        ASSERT_EQ(errors.size(), 1u) << b[0];
        // The line has to give the field's path as well as say that the value was replaced.
        EXPECT_NE(errors[0].find(std::string("mainMenuDetails.") + b[0]), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("replaced by"), std::string::npos) << errors[0];
    }
}

TEST_F(ProfileTest, SavedEntriesThatNoLongerMatchAreDroppedNotMisapplied) {
    // A saved entry counts only if its type agrees with the entry at the same index. Stat 0 is
    // saved with type 4 and is dropped, while stat 1 with type 0 is taken. Type alone would not do
    // as a key: achievements 0 and 1 are both of type 0, and matching by type could overwrite the
    // 4 with the 1.
    ProfileReader::ApplySave(json::parse(R"({
        "gameStats": [{"type": 4, "current": 2}, {"type": 0, "current": 7}],
        "gameAchievements": [{"type": 0, "current": 4}, {"type": 0, "current": 1}, {"type": 1, "current": 3},
                             {"type": 2, "current": 9}]
    })"),
                             profile);
    EXPECT_EQ(profile.gameStats[0].current, 0) << "entry 0 is a kill counter, not the survival time";
    EXPECT_EQ(profile.gameStats[1].current, 7);
    EXPECT_EQ(profile.gameAchievements[0].current, 4);
    EXPECT_EQ(profile.gameAchievements[2].current, 3);
    auto errors = engine::Log::Errors();
    // Two lists each lost an entry, yet both losses share one error line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gameStats[0] no longer matches"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("gameAchievements[3] no longer matches"), std::string::npos) << errors[0];
}

TEST_F(ProfileTest, AFloodOfBadEntriesIsToldInOneShortLine) {
    // One bad total among 200000 bad stats. The total must still be named in the line, with the
    // rest summed up as "more".
    json save = {{"gameStats", json::array()}, {"mainMenuDetails", {{"totalCash", "lots"}}}};
    for (int i = 0; i < 200000; ++i) save["gameStats"].push_back({{"type", "x"}, {"current", -1}});
    ProfileReader::ApplySave(save, profile);
    auto errors = engine::Log::Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The length has to stay bounded however many entries are bad, since a line naming them all
    // would run to megabytes.
    EXPECT_LT(errors[0].size(), 1000u);
    EXPECT_NE(errors[0].find("totalCash"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("more"), std::string::npos) << errors[0];
    EXPECT_EQ(profile.GetTotalCashCount(), 30);
}

TEST_F(ProfileTest, AnUnreadableSaveIsKeptAsideAndPlayStartsFromTheAuthoredValues) {
    ASSERT_TRUE(engine::Saves::Put(MainMenuManager::kSaveName, "{not json"));
    ProfileReader::LoadSaved(profile);
    EXPECT_EQ(profile.GetTotalCashCount(), 30);
    // The text is kept unchanged under a second name, so a later save under the usual name does
    // not destroy it. A missing copy reads as empty and fails the comparison.
    EXPECT_EQ(engine::Saves::Get("profile.unreadable-1").value_or(""), "{not json");
    EXPECT_TRUE(engine::Log::Contains("could not be read"));
}

// Faults that a save survives make an authored profile fail as a whole: a negative totalCash is
// replaced in a save but refused here.
TEST(ProfileAsset, BrokenAuthoredProfilesAreRefused) {
    // The two huge integers guard against narrowing. 4294967296 is 2^32 and would become type 0 in
    // a 32-bit read, and 18446744073709551615 is 2^64 - 1 and would become -1 in a signed read.
    const char* broken[] = {
        R"([])",
        R"({"mainMenuDetails": {"graphicsSettings": 3}})",
        R"({"mainMenuDetails": {"soundsVolume": 2}})",
        R"({"gameStats": [{"Title": "x"}]})",
        R"({"gameStats": {}})",
        R"({"gameAchievements": [{"type": 9}]})",
        R"({"gameAchievements": [{"type": 4294967296}]})",
        R"({"mainMenuDetails": {"totalCash": -1}})",
        R"({"mainMenuDetails": {"musicVolume": 1e39}})",
        R"({"gameStats": [{"type": 0, "max": 18446744073709551615}]})",
    };
    for (const char* text : broken) {
        MainMenuManager p;
        std::string error;
        EXPECT_FALSE(ProfileReader::ReadAuthored(json::parse(text), p, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
