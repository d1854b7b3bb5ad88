/*
 * Checks the static save interface, which forwards to a document store in the current data
 * directory and opens it again on the next use after a close. It also covers a save file that is
 * not a database: the file is kept under another name and a new store takes its place.
 */
#include "platform/storage/saves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "store_files.h"

using namespace engine;

namespace {

TEST(Saves, LivesInTheDataDirectoryAndSurvivesAReopen) {
    engine::testing::World world;
    ASSERT_TRUE(Saves::Put("profile", "{\"totalCash\":5}"));
    EXPECT_EQ(Saves::Store().Path(), world.DataDir() + "/saves.db");
    Saves::Reopen();
    EXPECT_EQ(Saves::Get("profile"), "{\"totalCash\":5}");
    EXPECT_TRUE(Saves::Has("profile"));
    EXPECT_EQ(Saves::Names(), std::vector<std::string>{"profile"});
    EXPECT_TRUE(Saves::Remove("profile"));
    // Closing between the removal and the check makes the answer come from the file, so the
    // removal itself must have been stored.
    Saves::Close();
    EXPECT_FALSE(Saves::Has("profile"));
}

TEST(Saves, ANewDataDirectoryGetsAFreshStore) {
    {
        engine::testing::World world;
        Saves::Put("profile", "{}");
    }
    engine::testing::World world;
    EXPECT_EQ(Saves::Get("profile"), std::nullopt);
    EXPECT_TRUE(Saves::Names().empty());
}

TEST(Saves, AnUnreadableSavesFileIsMovedAsideWhenTheGameOpensIt) {
    engine::testing::World world;
    // The file is overwritten by hand below, so the store must not have it open at that moment.
    Saves::Close();
    storage_test::WriteBytes(world.DataDir() + "/saves.db", "{\"this is\": \"json, not a database\"}");
    Saves::Reopen();
    EXPECT_TRUE(Log::Contains("kept it as " + world.DataDir() + "/saves.db.corrupt-1"));
    // The old content must be moved unchanged, so that whatever it holds can still be recovered.
    EXPECT_EQ(storage_test::ReadBytes(world.DataDir() + "/saves.db.corrupt-1"),
              "{\"this is\": \"json, not a database\"}");
    EXPECT_TRUE(Saves::Put("profile", "{}"));
    EXPECT_TRUE(Saves::Store().IsPersistent());
}

}  // namespace
