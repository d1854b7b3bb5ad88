/*
 * Checks a key-value store for ints, floats and text kept in a database file. Each value is stored
 * with its type, and a read succeeds only under that type; otherwise the caller's default comes
 * back. The tests therefore pick defaults that differ from the stored values, so a failed read
 * cannot look like a good one. Reopening through the fixture replaces its store and shows what
 * reached the file. Other tests change the file from outside, through raw SQL or a killed writer
 * process.
 */
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "store_files.h"

using namespace engine;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    std::string FilePath() const { return world.DataDir() + "/settings.db"; }
    // A new store on the same file, as the next run of the game would open it.
    SettingsStore& Reopen() {
        // The old store has to close first; a bare assignment would open the new one while the old
        // still held the file.
        store.reset();
        store = std::make_unique<SettingsStore>(FilePath());
        return *store;
    }

    // Declared before the store because the store's path comes from it; it is also destroyed after
    // the store, so the directory's owner outlives the open file.
    engine::testing::World world;
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(FilePath());
};

TEST_F(SettingsStoreTest, EachTypeReadsBackExactlyWhatWasWritten) {
    auto& s = *store;
    // Both ends of the int range are included, where a narrowing or sign mistake on the way to the
    // file or back would show.
    const int ints[] = {0, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int v : ints) {
        ASSERT_TRUE(s.SetInt("int", v));
        EXPECT_EQ(s.GetInt("int", 12345), v);
    }
    // Values that are easily changed in storage: 0.1f has no exact binary form, 1e-40f is below
    // the smallest normal float, and the rest test the sign of zero, the largest value and
    // infinity.
    const float floats[] = {0.1f, -0.0f, 1e-40f, std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity()};
    for (float v : floats) {
        ASSERT_TRUE(s.SetFloat("float", v));
        const float read = s.GetFloat("float", 123.0f);
        EXPECT_EQ(read, v);
        // Needed for -0.0f, which compares equal to 0.0f, so the check above would not notice a
        // lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(v));
    }
    // Covers empty text, multi-byte UTF-8, a zero byte inside the text, quotes that would end an
    // SQL literal, and a long value. The length 3 keeps the part after the zero byte.
    const std::string texts[] = {"",
                                 "Medium",
                                 "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
                                 std::string("a\0b", 3),
                                 "'); DROP TABLE settings; --",
                                 std::string(100000, 'x')};
    for (const std::string& v : texts) {
        ASSERT_TRUE(s.SetString("text", v));
        EXPECT_EQ(s.GetString("text", "default"), v);
    }
}

TEST_F(SettingsStoreTest, AMissingKeyReadsAsTheDefaultOfEachType) {
    EXPECT_FALSE(store->HasKey("Missing"));
    EXPECT_EQ(store->GetInt("Missing", 5), 5);
    EXPECT_EQ(store->GetFloat("Missing", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Missing", "none"), "none");
    // Without a default from the caller, a missing key reads as 0 or empty text.
    EXPECT_EQ(store->GetInt("Missing"), 0);
    EXPECT_EQ(store->GetString("Missing"), "");
}

// Each row writes one type; the read under each other type gives that reader's default.
TEST_F(SettingsStoreTest, AReadUnderAnotherTypeGivesTheReadersDefault) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and take the
        // store as an argument.
        void (*write)(SettingsStore&);
        bool isInt, isFloat, isText;
    };
    const Case cases[] = {
        {"int", [](SettingsStore& s) { s.SetInt("RemoveAds", 1); }, true, false, false},
        {"float", [](SettingsStore& s) { s.SetFloat("RemoveAds", 1.0f); }, false, true, false},
        {"text", [](SettingsStore& s) { s.SetString("RemoveAds", "1"); }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row uses the same key, so the value of the row before is erased first.
        ASSERT_TRUE(store->DeleteAll());
        c.write(*store);
        EXPECT_TRUE(store->HasKey("RemoveAds"));
        // Only the matching reader sees the value. In the float row, 1.0f is stored, yet the int
        // read gives -7 and not 1: nothing is converted, even when the number would fit.
        EXPECT_EQ(store->GetInt("RemoveAds", -7), c.isInt ? 1 : -7);
        EXPECT_EQ(store->GetFloat("RemoveAds", -7.5f), c.isFloat ? 1.0f : -7.5f);
        EXPECT_EQ(store->GetString("RemoveAds", "def"), c.isText ? "1" : "def");
        // The type is kept in the file, not only in this connection.
        auto& reopened = Reopen();
        EXPECT_EQ(reopened.GetInt("RemoveAds", -7), c.isInt ? 1 : -7);
        EXPECT_EQ(reopened.GetFloat("RemoveAds", -7.5f), c.isFloat ? 1.0f : -7.5f);
        EXPECT_EQ(reopened.GetString("RemoveAds", "def"), c.isText ? "1" : "def");
    }
}

TEST_F(SettingsStoreTest, AWriteUnderAnotherTypeReplacesTheValueAndItsType) {
    ASSERT_TRUE(store->SetString("RemoveAds", "purchased"));
    ASSERT_TRUE(store->SetInt("RemoveAds", 1));
    EXPECT_EQ(store->GetInt("RemoveAds", 0), 1);
    EXPECT_EQ(store->GetString("RemoveAds", "none"), "none");

    ASSERT_TRUE(store->SetFloat("RemoveAds", 2.5f));
    // The float 2.5 replaced the int 1, so an int read finds neither the old 1 nor a truncated 2,
    // only its default.
    EXPECT_EQ(store->GetInt("RemoveAds", 0), 0);
    EXPECT_EQ(store->GetFloat("RemoveAds", 0), 2.5f);

    ASSERT_TRUE(store->SetString("RemoveAds", "again"));
    EXPECT_EQ(Reopen().GetString("RemoveAds"), "again");
    // The reopen above has replaced the fixture's store, so this read also goes to the new one.
    EXPECT_EQ(store->GetFloat("RemoveAds", -1), -1);
}

TEST_F(SettingsStoreTest, ValuesAndDeletionsSurviveReopening) {
    store->SetInt("TotalCash", 1500);
    store->SetFloat("Sensitivity", 0.35f);
    // A number far outside the int range, kept as text; it must come back digit for digit and not
    // be turned into a number.
    store->SetString("DailyLoginTime", "-8584913912854775808");
    store->SetInt("Gone", 1);
    store->DeleteKey("Gone");

    auto& s = Reopen();
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.GetInt("TotalCash"), 1500);
    EXPECT_EQ(s.GetFloat("Sensitivity"), 0.35f);
    EXPECT_EQ(s.GetString("DailyLoginTime"), "-8584913912854775808");
    EXPECT_FALSE(s.HasKey("Gone"));

    s.DeleteAll();
    // Reopening destroys the store that s refers to, so s must not be used from here on.
    EXPECT_FALSE(Reopen().HasKey("TotalCash"));
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEvery) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2);
    store->SetString("c", "3");
    EXPECT_TRUE(store->DeleteKey("b"));
    // Deleting a key that does not exist is a success, not an error.
    EXPECT_TRUE(store->DeleteKey("never-written"));
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", 9), 9);
    EXPECT_TRUE(store->HasKey("c"));

    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_TRUE(store->SetInt("a", 4)) << "the store is usable after erasing everything";
    EXPECT_EQ(store->GetInt("a"), 4);
}

TEST_F(SettingsStoreTest, KeysAreCaseSensitive) {
    store->SetInt("Sensitivity", 1);
    store->SetInt("sensitivity", 2);
    // Three spellings with different values and even different types, so if any two shared an
    // entry, a read below would give the wrong result.
    store->SetString("SENSITIVITY", "3");
    EXPECT_EQ(store->GetInt("Sensitivity"), 1);
    EXPECT_EQ(store->GetInt("sensitivity"), 2);
    EXPECT_EQ(store->GetString("SENSITIVITY"), "3");
    // This spelling was never written; finding it would mean that lookups ignore case.
    EXPECT_FALSE(store->HasKey("SensitivitY"));

    store->DeleteKey("sensitivity");
    EXPECT_EQ(store->GetInt("Sensitivity"), 1);
    EXPECT_FALSE(store->HasKey("sensitivity"));
    EXPECT_TRUE(store->HasKey("SENSITIVITY"));
}

TEST_F(SettingsStoreTest, AWriterKilledRightAfterTheWriteReturnedKeepsTheValue) {
    store.reset();  // nothing open in the parent while the child writes
    const std::string path = FilePath();
    const auto outcome = storage_test::WriteThenKill([&] {
        SettingsStore writer(path);
        // The writes are chained so that the child reports success only if each one did. The first
        // key is written twice, and the later 2 must be the value that survives.
        return writer.SetInt("RemoveAds", 1) && writer.SetFloat("Sensitivity", 0.75f) &&
               writer.SetString("Graphics", "High") && writer.SetInt("RemoveAds", 2);
    });
    ASSERT_EQ(outcome, storage_test::KilledWriter::WriteSucceeded);

    auto& s = Reopen();
    EXPECT_EQ(s.GetInt("RemoveAds"), 2);
    EXPECT_EQ(s.GetFloat("Sensitivity"), 0.75f);
    EXPECT_EQ(s.GetString("Graphics"), "High");
    EXPECT_FALSE(Log::Contains("could not be read"));
}

TEST_F(SettingsStoreTest, ValuesThatNoTypedReadCanHoldGiveTheDefaultAndOneErrorLine) {
    store.reset();
    // Raw SQL gets past the typed setters, which could not write these rows. The int limits are
    // readable; the other four are not: 1099511627776 and -2147483649 lie outside int, 1e300 is
    // beyond the largest float, and a blob is none of the three types.
    const std::string error = storage_test::RawSql(FilePath(),
                                                   "INSERT INTO settings VALUES('big', 1099511627776), "
                                                   "('huge', 1e300), ('blob', x'00ff'), ('max', 2147483647), "
                                                   "('min', -2147483648), ('wide', -2147483649)");
    ASSERT_EQ(error, "");

    Log::Clear();
    auto& s = Reopen();
    auto errors = Log::Errors();
    // The unusable values are reported together in one line when the store opens, not in a line
    // for each.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4 values no read can use"), std::string::npos) << errors[0];
    // The line has to name each key with what it holds, and the file, so that the bad rows can be
    // found from the log alone.
    for (const std::string& part :
         {std::string("\"big\" holds 1099511627776"), std::string("\"huge\" holds 1.0e+300"),
          std::string("\"blob\" holds a blob value"), std::string("\"wide\" holds -2147483649"), FilePath()})
        EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in " << errors[0];
    EXPECT_EQ(s.GetInt("big", 3), 3);
    EXPECT_EQ(s.GetFloat("huge", 0.5f), 0.5f);
    // Exactly the smallest int still reads normally; one less, as in "wide", is refused.
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
    // The key exists although no typed read can return its value, so a present key does not
    // promise a usable one.
    EXPECT_TRUE(s.HasKey("blob"));
    EXPECT_EQ(s.GetInt("blob", 1), 1);
    EXPECT_EQ(s.GetFloat("blob", 1), 1);
    EXPECT_EQ(s.GetString("blob", "d"), "d");
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
}

TEST_F(SettingsStoreTest, NaNIsRefusedAndTheOldValueKept) {
    store->SetFloat("Volume", 0.5f);
    // The refusal happens before the stored value is touched, so the earlier 0.5 is still there.
    EXPECT_FALSE(store->SetFloat("Volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_TRUE(Log::Contains("\"Volume\" was given NaN"));
}

TEST_F(SettingsStoreTest, AnSqlErrorWhileRunningIsLoggedAndReadsGiveTheDefault) {
    store->SetInt("TotalCash", 10);
    // Another program breaks the file under the running game.
    ASSERT_EQ(storage_test::RawSql(FilePath(), "DROP TABLE settings"), "");

    EXPECT_EQ(store->GetInt("TotalCash", -1), -1);
    EXPECT_FALSE(store->HasKey("TotalCash"));
    // Reads hide the failure behind a default, while writes and deletions report it through their
    // result.
    EXPECT_FALSE(store->SetInt("TotalCash", 20));
    EXPECT_FALSE(store->DeleteAll());
    // Four calls fail above; at least three of them must leave a line.
    EXPECT_GE(Log::Count("no such table: settings"), 3);
    // Goes through every matching line, since each must be an error and name the file, not just
    // the first.
    for (const LogLine& line : Log::Lines())
        if (line.text.find("no such table") != std::string::npos) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_NE(line.text.find(FilePath()), std::string::npos);
        }
}

}  // namespace
