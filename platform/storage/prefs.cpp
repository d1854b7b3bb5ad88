/*
 * Forwards setting calls to one SettingsStore, which Store() looks up anew on each call. A change
 * of data directory therefore takes effect at the next call, without the callers having to reopen
 * anything.
 */
#include "platform/storage/prefs.h"

#include "platform/storage/data_directory_store.h"

namespace engine {
namespace {
DataDirectoryStore<SettingsStore>& Instance() {
    // Built on the first call, so it does not depend on the initialization order of other static
    // objects.
    static DataDirectoryStore<SettingsStore> store("settings.db");
    return store;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool Prefs::SetInt(std::string_view key, int value) {
    return Store().SetInt(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Store().SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
bool Prefs::DeleteAll() {
    return Store().DeleteAll();
}

// Do not hold the reference: Close, Reopen or a later call under another data directory destroys
// the store behind it.
SettingsStore& Prefs::Store() {
    return Instance().Get();
}
void Prefs::Reopen() {
    Instance().Reopen();
}
void Prefs::Close() {
    Instance().Close();
}

}  // namespace engine
