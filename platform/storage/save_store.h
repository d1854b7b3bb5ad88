#pragma once
// The game's saves: named text documents (typically JSON) in a SQLite file, each write committed
// at once.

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

private:
    SqliteDatabase db_;
};

}  // namespace engine
