/*
 * Keeps named texts in one SQLite table through statements prepared when the database opens. A
 * method borrows one by index, binds its values in ?1, ?2 order and runs it; the Query resets the
 * statement when it goes out of scope.
 */
#include "platform/storage/save_store.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE saves(name TEXT PRIMARY KEY NOT NULL, text TEXT NOT NULL) WITHOUT ROWID";
// These are positions in the constructor's statement list; change both together.
enum Statement : std::size_t { kGet, kHas, kPut, kRemove, kNames };

}  // namespace

SaveStore::SaveStore(std::string path)
    : db_(std::move(path), kSchema,
          {"SELECT text FROM saves WHERE name = ?1", "SELECT 1 FROM saves WHERE name = ?1",
           "INSERT INTO saves(name, text) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET text = "
           "excluded.text",
           "DELETE FROM saves WHERE name = ?1", "SELECT name FROM saves ORDER BY name"}) {}

std::optional<std::string> SaveStore::Get(std::string_view name) {
    auto query = db_.Use(kGet);
    if (!query.BindText(name).NextRow()) return std::nullopt;
    return query.ColumnText(0);
}

bool SaveStore::Put(std::string_view name, std::string_view text) {
    return db_.Use(kPut).BindText(name).BindText(text).Run();
}

bool SaveStore::Has(std::string_view name) {
    return db_.Use(kHas).BindText(name).NextRow();
}

// Also true when no such name exists, since a DELETE that matches nothing still succeeds.
bool SaveStore::Remove(std::string_view name) {
    return db_.Use(kRemove).BindText(name).Run();
}

std::vector<std::string> SaveStore::Names() {
    std::vector<std::string> names;
    auto query = db_.Use(kNames);
    while (query.NextRow()) names.push_back(query.ColumnText(0));
    return names;
}

}  // namespace engine
