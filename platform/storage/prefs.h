#pragma once
// The game's settings through one process-wide store, settings.db in the data directory. Main
// thread only.

#include <string>
#include <string_view>

#include "platform/storage/settings_store.h"

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // The store in use, opened in the current data directory.
    static SettingsStore& Store();
    // Closes the file and opens it again, as a restarted game would.
    static void Reopen();
    // Closes the file; the next use opens it again.
    static void Close();
};

}  // namespace engine
