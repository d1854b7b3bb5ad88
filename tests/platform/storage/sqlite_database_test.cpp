// Opening a store file: what happens to files that are not readable stores, for both stores
// (they share the opening code, and each must reach it).

#include "platform/storage/sqlite_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/runtime/log.h"
#include "platform/storage/save_store.h"
#include "platform/storage/settings_store.h"
#include "platform/testing/test_world.h"
#include "store_files.h"

using namespace engine;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

namespace {

// One store kind as the tests drive it: each call opens a new store on the file, as a new run of
// the game would.
struct StoreKind {
    // Becomes the first half of the generated test name, and GoogleTest accepts just letters,
    // digits and underscores there.
    const char* name;
    const char* fileName;
    // Captureless lambdas convert to these plain function pointers. The result of `write` is what
    // the store itself reported, so a test can assert on it.
    bool (*write)(const std::string& path, const std::string& key, const std::string& value);
    std::optional<std::string> (*read)(const std::string& path, const std::string& key);
    bool (*persistent)(const std::string& path);
};

// Each lambda builds its store as a local or a temporary, so no store object outlives the call and
// the next call has to find its data in the file.
const StoreKind kSettings{"Settings", "settings.db",
                          [](const std::string& path, const std::string& key, const std::string& value) {
                              return SettingsStore(path).SetString(key, value);
                          },
                          [](const std::string& path, const std::string& key) -> std::optional<std::string> {
                              // The key is asked for first because GetString hands back a string
                              // even for a missing key. This way an absent key is nullopt, the
                              // same answer the saves give.
                              SettingsStore store(path);
                              if (!store.HasKey(key)) return std::nullopt;
                              return store.GetString(key);
                          },
                          [](const std::string& path) { return SettingsStore(path).IsPersistent(); }};

const StoreKind kSaves{
    "Saves", "saves.db",
    [](const std::string& path, const std::string& key, const std::string& value) {
        return SaveStore(path).Put(key, value);
    },
    [](const std::string& path, const std::string& key) { return SaveStore(path).Get(key); },
    [](const std::string& path) { return SaveStore(path).IsPersistent(); }};

// Compares addresses, not contents: pass kSettings or kSaves itself. A copy of kSettings would
// count as the saves and get kSettings back.
const StoreKind& Other(const StoreKind& kind) {
    return &kind == &kSettings ? kSaves : kSettings;
}

// Writes the bad file at `path` for a store of `kind`.
struct BadFile {
    const char* name;
    // Returns void because the ASSERT macros used in some of the makers need that. A failed ASSERT
    // leaves just the maker, and the test then goes on to its own check of the file.
    std::function<void(const StoreKind& kind, const std::string& path)> make;
};

// Gives the same bytes for the same size, so a test can call it again to get the expected contents
// instead of keeping a copy. Whole numbered lines are added until there is enough and the tail is
// cut: for 20, two lines of 17 bytes make 34, which resize shortens to 20.
std::string Garbage(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes += "not a database " + std::to_string(i) + "\n";
    bytes.resize(size);
    return bytes;
}

constexpr std::size_t kPage = 4096;  // SQLite's default page size

// A real store of many pages, closed so that it is whole in the main file; returns its bytes.
std::string ManyPages(const StoreKind& kind, const std::string& path) {
    // 30 values of 2000 bytes are 60000 bytes, more than 14 pages of payload. The keys include
    // probe0, which the test later looks up to prove that no old value shows through.
    for (int i = 0; i < 30; ++i) kind.write(path, "probe" + std::to_string(i), std::string(2000, 'v'));
    std::string bytes = ReadBytes(path);
    // Keeps the damage away from the start of the file: with at least 8 pages, the middle page
    // begins at 4 * 4096 = 16384 or later.
    EXPECT_GT(bytes.size(), 8 * kPage);
    return bytes;
}

const BadFile kBadFiles[] = {
    {"Garbage", [](const StoreKind&, const std::string& path) { WriteBytes(path, Garbage(5000)); }},
    {"AFewBytes", [](const StoreKind&, const std::string& path) { WriteBytes(path, "SQLite"); }},
    {"Truncated",
     [](const StoreKind& kind, const std::string& path) {
         // Cuts off exactly one page, so the file still ends on a page boundary but is shorter
         // than the page count in its header.
         const std::string whole = ManyPages(kind, path);
         WriteBytes(path, whole.substr(0, whole.size() - kPage));
     }},
    {"ADamagedPage",
     [](const StoreKind& kind, const std::string& path) {
         // The header and the schema still read well: only a full check finds this.
         std::string bytes = ManyPages(kind, path);
         // The integer divisions round down to the start of a page. With 17 pages, 17 / 2 gives
         // page 8, offset 32768. Replacing a whole page there keeps the file's length, so the size
         // gives nothing away.
         const std::size_t middle = bytes.size() / kPage / 2 * kPage;
         bytes.replace(middle, kPage, std::string(kPage, 'x'));
         WriteBytes(path, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const StoreKind&, const std::string& path) {
         // This is a healthy SQLite file that lacks the store's own tables. RawSql returns the
         // error text, so an empty string means that the file was made.
         ASSERT_EQ(storage_test::RawSql(path,
                                        "CREATE TABLE highscores(name, score); INSERT INTO highscores "
                                        "VALUES('probe0', 1)"),
                   "");
     }},
    {"TheOtherStoresFile",
     [](const StoreKind& kind, const std::string& path) {
         // A sound store of the other kind under this kind's file name. It must be refused
         // although it holds the very key the test reads.
         ASSERT_TRUE(Other(kind).write(path, "probe0", "other"));
     }},
};

// GoogleTest finds this overload through the pointed-to type and prints the name in failure
// messages where it would otherwise print an address.
void PrintTo(const StoreKind* kind, std::ostream* os) {
    *os << kind->name;
}
void PrintTo(const BadFile* file, std::ostream* os) {
    *os << file->name;
}

class UnreadableStoreFile : public ::testing::TestWithParam<std::tuple<const StoreKind*, const BadFile*>> {
protected:
    // Returns the global object itself and not a copy, which Other() depends on.
    const StoreKind& Kind() const { return *std::get<0>(GetParam()); }
    std::string FilePath() const { return world.DataDir() + "/" + Kind().fileName; }
    engine::testing::World world;
};

// The store is opened four times here, by persistent, read, write and read. The first opening has
// to move the bad file, and the other three must accept the fresh one.
TEST_P(UnreadableStoreFile, IsMovedAsideUnchangedLoggedAndAFreshStoreStarts) {
    const std::string path = FilePath();
    std::get<1>(GetParam())->make(Kind(), path);
    // Taken before any opening by the test, as the reference for the moved file. It must not be
    // empty, because an empty file counts as a new store and would not be moved.
    const std::string before = ReadBytes(path);
    ASSERT_FALSE(before.empty());
    // Making the bad file may itself open stores, so lines logged up to here must not enter the
    // counts below.
    Log::Clear();

    EXPECT_TRUE(Kind().persistent(path));
    const std::string moved = path + ".corrupt-1";
    ASSERT_TRUE(std::filesystem::exists(moved));
    EXPECT_EQ(ReadBytes(moved), before) << "the moved file keeps every byte";
    ASSERT_EQ(Log::Count(moved), 1);
    // The count above proves that one line names the moved file; the loop finds that line to check
    // its level and that it names the original path too.
    for (const LogLine& line : Log::Lines())
        if (line.text.find(moved) != std::string::npos) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_NE(line.text.find("Store file " + path + " could not be read"), std::string::npos)
                << line.text;
        }

    EXPECT_EQ(Kind().read(path, "probe0"), std::nullopt) << "the fresh store holds nothing of the old file";
    ASSERT_TRUE(Kind().write(path, "probe0", "fresh"));
    EXPECT_EQ(Kind().read(path, "probe0"), "fresh");
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-2")) << "the fresh file is read back as good";
    // Counted over all four openings: a second line would mean that the fresh file was rejected as
    // well.
    EXPECT_EQ(Log::Count("could not be read"), 1);
}

// Two stores times six bad files give twelve tests, with names such as Settings_Garbage.
INSTANTIATE_TEST_SUITE_P(Stores, UnreadableStoreFile,
                         ::testing::Combine(::testing::Values(&kSettings, &kSaves), ::testing::ValuesIn([] {
                                                std::vector<const BadFile*> all;
                                                // The loop variable must be a reference: the address
                                                // of a copy would dangle once the loop moved on,
                                                // while the array's elements live as long as the
                                                // program.
                                                for (const BadFile& b : kBadFiles) all.push_back(&b);
                                                return all;
                                            }())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)->name) + "_" +
                                    std::get<1>(info.param)->name;
                         });

class StoreFileTest : public ::testing::Test {
protected:
    std::string Dir(const std::string& name) const {
        const std::string dir = world.DataDir() + "/" + name;
        std::filesystem::create_directories(dir);
        return dir;
    }
    engine::testing::World world;
};

// With number 1 taken, the next bad file has to get number 2. Both files are compared byte for
// byte, so neither may replace the other.
TEST_F(StoreFileTest, AFileMovedAsideEarlierIsNeverOverwritten) {
    const std::string path = world.DataDir() + "/settings.db";
    WriteBytes(path + ".corrupt-1", "first bad file");
    WriteBytes(path, Garbage(3000));
    ASSERT_TRUE(kSettings.write(path, "probe", "fresh"));
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "first bad file");
    EXPECT_EQ(ReadBytes(path + ".corrupt-2"), Garbage(3000));
    EXPECT_EQ(kSettings.read(path, "probe"), "fresh");
}

// SQLite looks for a write-ahead log under the database's name plus "-wal". The moved log is
// therefore named after the moved file, and none is left to be taken for the fresh store's log.
TEST_F(StoreFileTest, TheLogBesideAnUnreadableFileIsKeptWithIt) {
    const std::string path = world.DataDir() + "/saves.db";
    WriteBytes(path, Garbage(4096));
    WriteBytes(path + "-wal", Garbage(700));
    ASSERT_TRUE(kSaves.write(path, "probe", "fresh"));
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), Garbage(4096));
    EXPECT_EQ(ReadBytes(path + ".corrupt-1-wal"), Garbage(700))
        << "the log is moved with its file, unchanged";
    EXPECT_EQ(kSaves.read(path, "probe"), "fresh");
}

// SQLite treats a file of zero bytes as a valid empty database, so this is a normal first start:
// nothing is moved and nothing is logged.
TEST_F(StoreFileTest, AnEmptyFileIsANewStoreAndNothingIsMoved) {
    const std::string path = world.DataDir() + "/settings.db";
    WriteBytes(path, "");
    Log::Clear();
    ASSERT_TRUE(kSettings.write(path, "probe", "v"));
    EXPECT_EQ(kSettings.read(path, "probe"), "v");
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StoreFileTest, AFileThatCannotBeOpenedKeepsValuesInMemoryAndSaysSo) {
    // The folder the file should live in is a plain file.
    const std::string blocker = world.DataDir() + "/not-a-folder";
    WriteBytes(blocker, "x");
    const std::string path = blocker + "/settings.db";
    Log::Clear();

    // One store stays open for the whole test. The values live in its memory alone, so the
    // kSettings functions, which open a new store per call, would not see them.
    SettingsStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(Log::Count("Store file " + path + " cannot be used"), 1);
    EXPECT_TRUE(store.SetInt("RemoveAds", 1));
    EXPECT_EQ(store.GetInt("RemoveAds"), 1);
    // The key holds an integer, so a read as a string gives the caller's default: types are kept
    // apart in memory too.
    EXPECT_EQ(store.GetString("RemoveAds", "typed"), "typed");
    EXPECT_EQ(ReadBytes(blocker), "x") << "a file that was never read is not moved aside";
}

}  // namespace
