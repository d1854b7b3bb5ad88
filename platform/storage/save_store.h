#pragma once
// The game's saves: named text documents (typically JSON) in a SQLite file, each write committed
// at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/sqlite_database.h"

namespace engine {

class SaveStore {
public:
    explicit SaveStore(std::string path);

    std::optional<std::string> Get(std::string_view name);
    // Returns true once the document is committed; a failure is logged.
    bool Put(std::string_view name, std::string_view text);
    bool Has(std::string_view name);
    bool Remove(std::string_view name);
    // Every document's name, in byte order.
    std::vector<std::string> Names();

    const std::string& Path() const { return db_.Path(); }
    bool IsPersistent() const { return db_.IsPersistent(); }
    // The disk sync of what was committed, on the store's worker (see SqliteDatabase).
    void SyncInBackground() { db_.SyncInBackground(); }
    bool WaitForSync() { return db_.WaitForSync(); }
    std::uint64_t UnsyncedCommits() const { return db_.UnsyncedCommits(); }

private:
    SqliteDatabase db_;
};

}  // namespace engine
