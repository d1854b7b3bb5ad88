/*
 * Loads the game's authored data from four JSON files in one folder and hands it out through
 * static accessors. Everything lives in one process-wide state object: Load clears it, parses and
 * reads profile, level, inventory and weapons in turn, then turns the icon names in the records
 * into sprites. Sprites are made on first request and cached by name, so records naming the same
 * icon share one. Call Load and check its result before using the accessors, which do not test
 * whether loading succeeded. Access to the state is not locked.
 */
#include "content/assets.h"

#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "content/inventory_records.h"
#include "content/json_reader.h"
#include "content/level_data_reader.h"
#include "content/profile_reader.h"
#include "content/weapon_arsenal.h"
#include "core/game_data.h"
#include "inventory/inventory_detail.h"
#include "menu/main_menu_manager.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace korvane::content {
namespace {

struct AssetState {
    bool loaded = false;
    MainMenuManager profile;
    Korvane::Controller::GameData levelData;
    Korvane::Inventory::InventoryDetail inventory;
    WeaponArsenal arsenal;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
};
// Created on first use, and the object itself stays put until the program ends. Load and Unload
// assign over it, so references handed out by the accessors keep pointing at it but see its
// contents replaced.
AssetState& State() {
    static AssetState s;
    return s;
}

// A flat, named placeholder: the assets carry no pictures yet, only their names.
std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
    // An FNV-1a hash of the name picks the colour, so a name gets the same colour on each run.
    // Reading the bytes as unsigned char keeps those above 127 from being sign-extended.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // The three low bytes of the hash become red, green and blue: 0x00112233 gives 0x33, 0x22,
        // 0x11. The top byte is unused and alpha is fully opaque.
        rgba[i] = static_cast<std::uint8_t>(h);
        rgba[i + 1] = static_cast<std::uint8_t>(h >> 8);
        rgba[i + 2] = static_cast<std::uint8_t>(h >> 16);
        rgba[i + 3] = 255;
    }
    return engine::Sprite::FromPixels(name, 16, 16, std::move(rgba));
}

// Expects the object returned by State(), since Assets::Sprite puts what it makes into that
// object's cache. An empty icon name yields a null sprite.
void ResolveSprites(AssetState& s) {
    auto& d = s.profile.mainMenuDetails;
    d.SoundOnIcon = Assets::Sprite(d.soundOnIconName);
    d.SoundOffIcon = Assets::Sprite(d.soundOffIconName);
    for (auto& a : s.profile.gameAchievements) a.icon = Assets::Sprite(a.iconName);
    auto& g = s.levelData;
    g._data.bombPlantingIcon = Assets::Sprite(g._data.bombPlantingIconName);
    g._data.bombDefusingIcon = Assets::Sprite(g._data.bombDefusingIconName);
    g._data.doorOpenIcon = Assets::Sprite(g._data.doorOpenIconName);
    g._data.doorCloseIcon = Assets::Sprite(g._data.doorCloseIconName);
    for (auto& item : g.minMap.mm_Items) item.Icon = Assets::Sprite(item.iconName);
    for (std::size_t i = 0; i < g._mission.iconNames.size(); ++i)
        g._mission.icons[i] = Assets::Sprite(g._mission.iconNames[i]);
    for (auto& d : s.inventory.ivList) d.ivSprite = Assets::Sprite(d.ivSpriteName);
}

}  // namespace

std::string Assets::DefaultFolder() {
    // A variable that is set but empty counts as unset, and the folder compiled in through the
    // macro is used.
    if (const char* env = std::getenv("KORVANE_ASSET_DIR"); env && *env) return env;
    return KORVANE_ASSET_DIR;
}

bool Assets::Load(const std::string& folder, std::string& error) {
    auto& s = State();
    // Clearing first drops the old data and sprites even if this load then fails. After a failure,
    // loaded stays false, but the parts read before the fault remain in the state.
    s = AssetState{};
    nlohmann::json profile, levelData, inventory;
    // The readers describe a fault without knowing the file, so the path is put in front here;
    // ParseFile gets the path and writes to error itself.
    std::string fault;
    const std::string profilePath = folder + "/profile.json";
    const std::string levelPath = folder + "/game_data.json";
    const std::string inventoryPath = folder + "/inventory.json";
    if (!JsonReader::ParseFile(profilePath, profile, error)) return false;
    if (!ProfileReader::ReadAuthored(profile, s.profile, fault)) {
        error = profilePath + ": " + fault;
        return false;
    }
    if (!JsonReader::ParseFile(levelPath, levelData, error)) return false;
    if (!LevelDataReader::Read(levelData, s.levelData, fault)) {
        error = levelPath + ": " + fault;
        return false;
    }
    if (!JsonReader::ParseFile(inventoryPath, inventory, error)) return false;
    if (!ReadInventoryRecords(inventory, s.inventory, fault)) {
        error = inventoryPath + ": " + fault;
        return false;
    }
    const std::string weaponsPath = folder + "/weapons.json";
    nlohmann::json weapons;
    if (!JsonReader::ParseFile(weaponsPath, weapons, error)) return false;
    if (!WeaponArsenal::Read(weapons, s.arsenal, fault)) {
        error = weaponsPath + ": " + fault;
        return false;
    }
    // Must follow the readers, which supply the icon names, and loaded is set last so that it is
    // true only after all four files were read.
    ResolveSprites(s);
    s.loaded = true;
    return true;
}

bool Assets::Loaded() {
    return State().loaded;
}
void Assets::Unload() {
    // Also empties the sprite cache; sprites still held elsewhere live on through their shared
    // pointers.
    State() = AssetState{};
}
// A mutable reference into the shared state: changes are seen by all later callers and last until
// the next Load or Unload.
MainMenuManager& Assets::Profile() {
    return State().profile;
}
const WeaponArsenal& Assets::Arsenal() {
    return State().arsenal;
}
Korvane::Controller::GameData& Assets::LevelData() {
    return State().levelData;
}
Korvane::Inventory::InventoryDetail& Assets::Inventory() {
    return State().inventory;
}

// An unknown name is not an error: it gets a new placeholder, so a misspelt icon shows up as a
// coloured square and not as null.
std::shared_ptr<engine::Sprite> Assets::Sprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& sprites = State().sprites;
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    // The right side is evaluated before the map entry is created, so an exception in MakeSprite
    // leaves no null sprite in the cache.
    return sprites[name] = MakeSprite(name);
}

}  // namespace korvane::content
