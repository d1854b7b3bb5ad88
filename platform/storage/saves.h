#pragma once
// The game's saves through one process-wide store, saves.db in the data directory. Main thread
// only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/save_store.h"

namespace engine {

class Saves {
public:
    static std::optional<std::string> Get(std::string_view name);
    static bool Put(std::string_view name, std::string_view text);
    static bool Has(std::string_view name);
    static bool Remove(std::string_view name);
    static std::vector<std::string> Names();
    // Keeps a document that could not be read under the first free "<name>.unreadable-<n>",
    // never overwriting one kept before; returns that name.
    static std::string KeepAside(std::string_view name, std::string_view text);

    // The store in use, opened in the current data directory.
    static SaveStore& Store();
    // Closes the file and opens it again, as a restarted game would.
    static void Reopen();
    // Closes the file; the next use opens it again.
    static void Close();
};

}  // namespace engine
