#pragma once
// Fills the player profile from the authored profile asset and from the save database, through
// the shared JSON reader: authored faults refuse the asset, saved faults fall back to the
// authored values and are reported in one line.

#include <string>

#include <nlohmann/json_fwd.hpp>

class MainMenuManager;

namespace korvane::content {

class ProfileReader {
public:
    // Reads the authored asset into the profile; false with a message naming the field.
    static bool ReadAuthored(const nlohmann::json& asset, MainMenuManager& profile, std::string& error);
    // Applies a save over the authored values: wrong-typed and out-of-range fields keep their
    // authored values and entries that no longer match the authored list by position and kind
    // are dropped, all told in one error line.
    static void ApplySave(const nlohmann::json& save, MainMenuManager& profile);
    // Loads the profile's save document over the authored values; a save that cannot be read
    // is kept aside under another name.
    static void LoadSaved(MainMenuManager& profile);
};

}  // namespace korvane::content
