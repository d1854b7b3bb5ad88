/*
 * Forwards save calls to one SaveStore, fetched through Store() on each call so that it follows
 * the data directory.
 */
#include "platform/storage/saves.h"

#include "platform/storage/data_directory_store.h"

namespace engine {
namespace {
DataDirectoryStore<SaveStore>& Instance() {
    static DataDirectoryStore<SaveStore> store("saves.db");
    return store;
}
}  // namespace

std::optional<std::string> Saves::Get(std::string_view name) {
    return Store().Get(name);
}
bool Saves::Put(std::string_view name, std::string_view text) {
    return Store().Put(name, text);
}
bool Saves::Has(std::string_view name) {
    return Store().Has(name);
}
bool Saves::Remove(std::string_view name) {
    return Store().Remove(name);
}
std::vector<std::string> Saves::Names() {
    return Store().Names();
}
std::string Saves::KeepAside(std::string_view name, std::string_view text) {
    std::string aside;
    // With "slot.unreadable-1" already kept, the next free name is "slot.unreadable-2". Has
    // answers false when the store cannot be read, so the loop still ends.
    for (int n = 1;; ++n) {
        aside = std::string(name) + ".unreadable-" + std::to_string(n);
        if (!Has(aside)) break;
    }
    Put(aside, text);
    return aside;
}

// Valid until Close, Reopen or a change of data directory replaces the store.
SaveStore& Saves::Store() {
    return Instance().Get();
}
void Saves::Reopen() {
    Instance().Reopen();
}
void Saves::Close() {
    Instance().Close();
}

}  // namespace engine
