/*
 * Checks a store of named text documents kept in one database file: reading and overwriting,
 * listing, removal, and what is left after a reopen, a killed process or a lost log. The fixture
 * owns the store and can replace it with a new one on the same file, so a check after that reads
 * from disk and not from the old object's memory.
 */
#include "platform/storage/save_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "store_files.h"

using namespace engine;

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    std::string FilePath() const { return world.DataDir() + "/saves.db"; }
    SaveStore& Reopen() {
        // Closes the old store before the new one opens; assigning directly would construct the
        // second while the first still had the file open.
        store.reset();
        store = std::make_unique<SaveStore>(FilePath());
        return *store;
    }

    // Must stay above the store: the store's path is built from this world's directory, and
    // members are destroyed in reverse order, so the store closes first.
    engine::testing::World world;
    std::unique_ptr<SaveStore> store = std::make_unique<SaveStore>(FilePath());
};

TEST_F(SaveStoreTest, PutGetAndOverwrite) {
    EXPECT_EQ(store->Get("profile"), std::nullopt);
    EXPECT_FALSE(store->Has("profile"));

    ASSERT_TRUE(store->Put("profile", R"({"totalCash":0})"));
    EXPECT_EQ(store->Get("profile"), R"({"totalCash":0})");
    ASSERT_TRUE(store->Put("profile", R"({"totalCash":250,"name":"\u00e9"})"));
    EXPECT_EQ(store->Get("profile"), R"({"totalCash":250,"name":"\u00e9"})");
    EXPECT_EQ(store->Names(), std::vector<std::string>{"profile"}) << "an overwrite adds no second document";

    // Empty text is a document, not an absent one; text is kept byte for byte.
    ASSERT_TRUE(store->Put("empty", ""));
    EXPECT_EQ(store->Get("empty"), "");
    // One mebibyte plus a zero byte and 0xff, which is not valid UTF-8. The explicit length 2 is
    // needed because a plain literal would end at the zero byte.
    const std::string big = std::string(1 << 20, '[') + std::string("\0\xff", 2);
    ASSERT_TRUE(store->Put("big", big));
    EXPECT_EQ(store->Get("big"), big);
}

TEST_F(SaveStoreTest, HasRemoveAndNamesInByteOrder) {
    for (const char* name : {"inventory", "Inventory", "achievements", "stats"}) store->Put(name, "{}");
    // Capital letters have smaller byte values than small ones, so "Inventory" comes before
    // "achievements", and the two spellings are separate documents.
    EXPECT_EQ(store->Names(), (std::vector<std::string>{"Inventory", "achievements", "inventory", "stats"}));
    EXPECT_TRUE(store->Remove("inventory"));
    // Removing a name that was never saved counts as success, since the document is absent
    // afterwards either way.
    EXPECT_TRUE(store->Remove("never-saved"));
    EXPECT_FALSE(store->Has("inventory"));
    EXPECT_TRUE(store->Has("Inventory"));
    EXPECT_EQ(store->Get("inventory"), std::nullopt);
    EXPECT_EQ(store->Names(), (std::vector<std::string>{"Inventory", "achievements", "stats"}));
}

TEST_F(SaveStoreTest, DocumentsSurviveReopening) {
    store->Put("profile", "{\"level\":3}");
    store->Put("removed", "x");
    store->Remove("removed");
    auto& s = Reopen();
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.Get("profile"), "{\"level\":3}");
    EXPECT_EQ(s.Names(), std::vector<std::string>{"profile"});
}

TEST_F(SaveStoreTest, AWriterKilledRightAfterPutReturnedKeepsTheDocument) {
    // The parent lets go of the file before another process writes to it.
    store.reset();
    const std::string path = FilePath();
    const auto outcome = storage_test::WriteThenKill([&] {
        SaveStore writer(path);
        return writer.Put("profile", "{\"totalCash\":1}") && writer.Put("profile", "{\"totalCash\":2}");
    });
    ASSERT_EQ(outcome, storage_test::KilledWriter::WriteSucceeded);
    // Both writes had returned, so the later one must be found, not merely some older intact
    // document.
    EXPECT_EQ(Reopen().Get("profile"), "{\"totalCash\":2}");
}

// A commit waits in the log; a sync asked for puts it in the file itself, which is what a power
// cut leaves (the log's unsynced pages may be gone).
TEST_F(SaveStoreTest, ASyncAskedForPutsTheCommitsInTheFileOffTheMainThread) {
    // Reads the profile from a copy of the main file without its write-ahead log. The copy's own
    // log is removed too, because one left by an earlier call could be replayed into the new copy.
    auto fileAlone = [&] {
        const std::string copy = world.DataDir() + "/copy.db";
        storage_test::WriteBytes(copy, storage_test::ReadBytes(FilePath()));
        std::remove((copy + "-wal").c_str());
        SaveStore alone(copy);
        return alone.Get("profile");
    };
    ASSERT_TRUE(store->Put("profile", "{\"totalCash\":7}"));
    EXPECT_EQ(store->UnsyncedCommits(), 1u);
    EXPECT_EQ(fileAlone(), std::nullopt) << "the commit is in the log only";
    store->SyncInBackground();
    EXPECT_EQ(store->UnsyncedCommits(), 0u);
    // The count above is already zero before this wait, so it does not tell that the sync has
    // finished; the file may be read alone only after the wait succeeds.
    ASSERT_TRUE(store->WaitForSync());
    EXPECT_EQ(fileAlone(), "{\"totalCash\":7}");
    ASSERT_TRUE(store->Put("profile", "{\"totalCash\":8}"));
    store.reset();  // closing syncs what is left
    EXPECT_EQ(fileAlone(), "{\"totalCash\":8}");
}

}  // namespace
