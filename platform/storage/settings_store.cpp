/*
 * Stores settings in one SQLite table and reads each back under the type it was written with. Read
 * turns the stored class into a variant; a typed getter takes its own alternative and otherwise
 * returns the caller's default. The constructor opens the database and then runs one query for
 * values of a foreign class or out of range, logging them in a single line, so the getters can
 * fall back silently.
 */
#include "platform/storage/settings_store.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/runtime/log.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class: that
// class is the type the value was written with.
constexpr const char* kSchema =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// Positions in the constructor's statement list; the two orders must match.
enum Statement : std::size_t { kGet, kSet, kDelete, kDeleteAll, kUnreadable };

// Values no typed read can give: storage classes the store never writes, integers beyond int and
// reals beyond float (another program, or a hand edit, put them there).
constexpr const char* kUnreadableSql =
    "SELECT key, typeof(value), quote(value) FROM settings WHERE typeof(value) NOT IN ('integer', 'real', "
    "'text') OR (typeof(value) = 'integer' AND (value < -2147483648 OR value > 2147483647)) OR "
    "(typeof(value) = 'real' AND abs(value) > 3.4028234663852886e38) ORDER BY key";
constexpr std::size_t kShown = 5;

}  // namespace

SettingsStore::SettingsStore(std::string path)
    : db_(std::move(path), kSchema,
          {"SELECT value FROM settings WHERE key = ?1",
           "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
           "excluded.value",
           "DELETE FROM settings WHERE key = ?1", "DELETE FROM settings", kUnreadableSql}) {
    ReportUnreadable();
}

void SettingsStore::ReportUnreadable() {
    auto query = db_.Use(kUnreadable);
    std::string list;
    std::size_t count = 0;
    while (query.NextRow()) {
        // Rows past the limit are still counted, so the loop goes on: seven bad values list five
        // and add "and 2 more".
        if (count++ >= kShown) continue;
        if (!list.empty()) list += ", ";
        const std::string type = query.ColumnText(1);
        list.append(1, '"').append(query.ColumnText(0)).append("\" holds ");
        // Column 2 is the quoted value, short enough to show for a number; other classes are named
        // by type alone.
        if (type == "integer" || type == "real")
            list.append(query.ColumnText(2));
        else
            list.append("a ").append(type).append(" value");
    }
    if (count == 0) return;
    if (count > kShown) list += " and " + std::to_string(count - kShown) + " more";
    Log::Error("Settings file " + db_.Path() + ": " + std::to_string(count) +
               (count == 1 ? " value no read can use" : " values no read can use") + " (" + list +
               "); the game's defaults stand in for them");
}

// An empty variant stands for a missing key and for a NULL or blob alike; the getters treat both
// as absent.
SettingsStore::Value SettingsStore::Read(std::string_view key) {
    auto query = db_.Use(kGet);
    if (!query.BindText(key).NextRow()) return {};
    switch (query.ColumnType(0)) {
        case SQLITE_INTEGER:
            return query.ColumnInt(0);
        case SQLITE_FLOAT:
            return query.ColumnReal(0);
        case SQLITE_TEXT:
            return query.ColumnText(0);
        default:
            return {};
    }
}

// Types are not converted: a key written by SetFloat as 3.0 is stored as a real, so GetInt gives
// the default.
int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    const Value value = Read(key);
    const auto* stored = std::get_if<std::int64_t>(&value);
    if (!stored) return defaultValue;
    // Told once when the file was opened.
    if (*stored < std::numeric_limits<int>::min() || *stored > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*stored);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    const Value value = Read(key);
    const auto* stored = std::get_if<double>(&value);
    if (!stored) return defaultValue;
    // A finite real such as 1e39 has no float value and converting it would be undefined, so the
    // default is given. A finite float from SetFloat widens to double without loss and comes back
    // unchanged.
    if (std::isfinite(*stored) && std::abs(*stored) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(*stored);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    Value value = Read(key);
    // Value is not const here, unlike in the other getters, so the text can be moved out instead
    // of copied.
    if (auto* stored = std::get_if<std::string>(&value)) return std::move(*stored);
    return std::string(defaultValue);
}

// The upsert replaces value and type together, so an int may overwrite a text under the same key.
bool SettingsStore::SetInt(std::string_view key, int value) {
    return db_.Use(kSet).BindText(key).BindInt(value).Run();
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which no typed read could return.
    if (std::isnan(value)) {
        Log::Warning("Setting \"" + std::string(key) + "\" was given NaN; the stored value is unchanged");
        return false;
    }
    return db_.Use(kSet).BindText(key).BindReal(value).Run();
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return db_.Use(kSet).BindText(key).BindText(value).Run();
}

// Tells that a row exists, not that it has the wanted type: this can be true while GetInt still
// returns its default.
bool SettingsStore::HasKey(std::string_view key) {
    return db_.Use(kGet).BindText(key).NextRow();
}

// Deleting an absent key succeeds too.
bool SettingsStore::DeleteKey(std::string_view key) {
    return db_.Use(kDelete).BindText(key).Run();
}

bool SettingsStore::DeleteAll() {
    return db_.Use(kDeleteAll).Run();
}

}  // namespace engine
