#pragma once
// The player's settings: integer, float and text values under case-sensitive keys in a SQLite
// file, each write committed at once. A key holds one typed value, and a read under another type
// than the one written gives the reader's default.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/sqlite_database.h"

namespace engine {

class SettingsStore {
public:
    explicit SettingsStore(std::string path);

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Each returns true once the value is committed; a failure is logged.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    const std::string& Path() const { return db_.Path(); }
    bool IsPersistent() const { return db_.IsPersistent(); }
    // The disk sync of what was committed, on the store's worker (see SqliteDatabase).
    void SyncInBackground() { db_.SyncInBackground(); }
    bool WaitForSync() { return db_.WaitForSync(); }
    std::uint64_t UnsyncedCommits() const { return db_.UnsyncedCommits(); }

private:
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    Value Read(std::string_view key);
    // One error line for the values of the file that no typed read can give.
    void ReportUnreadable();

    SqliteDatabase db_;
};

}  // namespace engine
