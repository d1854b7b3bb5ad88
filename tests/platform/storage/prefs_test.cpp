/*
 * Checks the static settings interface, which works on one store file in the current data
 * directory. The store is opened on use, so it can be closed at any time, and it follows the data
 * directory when that changes. Each world brings its own directory, which keeps the settings of
 * one run out of the next.
 */
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/runtime/paths.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

TEST(Prefs, LivesInTheDataDirectoryAndSurvivesAReopen) {
    engine::testing::World world;
    ASSERT_TRUE(Prefs::SetInt("RemoveAds", 1));
    Prefs::SetString("RemoveAds_text", "yes");
    EXPECT_EQ(Prefs::Store().Path(), world.DataDir() + "/settings.db");
    EXPECT_TRUE(std::filesystem::exists(world.DataDir() + "/settings.db"));

    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 1);
    // The key holds an int, so a text read gives the caller's default and not "1".
    EXPECT_EQ(Prefs::GetString("RemoveAds", "none"), "none");
    EXPECT_EQ(Prefs::GetString("RemoveAds_text"), "yes");

    Prefs::Close();
    EXPECT_TRUE(Prefs::HasKey("RemoveAds")) << "the next use opens the file again";
    EXPECT_TRUE(Prefs::DeleteKey("RemoveAds"));
    EXPECT_FALSE(Prefs::HasKey("RemoveAds"));
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("RemoveAds_text"));
}

TEST(Prefs, ANewDataDirectoryGetsAFreshStore) {
    std::string first;
    {
        engine::testing::World world;
        first = world.DataDir();
        Prefs::SetFloat("Sensitivity", 2.5f);
        EXPECT_EQ(Prefs::GetFloat("Sensitivity"), 2.5f);
    }
    engine::testing::World world;
    // If both worlds shared a directory, the checks for missing values below would say nothing
    // about a fresh store.
    ASSERT_NE(world.DataDir(), first);
    EXPECT_FALSE(Prefs::HasKey("Sensitivity"));
    EXPECT_EQ(Prefs::GetFloat("Sensitivity", 1.0f), 1.0f);
    Prefs::SetFloat("Sensitivity", 0.5f);
    EXPECT_EQ(Prefs::Store().Path(), world.DataDir() + "/settings.db");

    // Pointing the game at another folder mid-run switches files too.
    const std::string other = world.DataDir() + "/other";
    Paths::SetDataDirectory(other);
    EXPECT_FALSE(Prefs::HasKey("Sensitivity"));
    Paths::SetDataDirectory(world.DataDir());
    // Back in the first folder the value is 0.5 again, so switching away neither lost it nor
    // carried it along.
    EXPECT_EQ(Prefs::GetFloat("Sensitivity"), 0.5f);
}

}  // namespace
