#pragma once
// The game's data assets, loaded once from assets/ and shared by every scene: the player
// profile, the level data, the inventory records, the weapons and the sprites they name.

#include <memory>
#include <string>

class MainMenuManager;

namespace engine {
class Sprite;
}
namespace Korvane::Controller {
class GameData;
}
namespace Korvane::Inventory {
class InventoryDetail;
}

namespace korvane::content {

class WeaponArsenal;

class Assets {
public:
    // Loads every asset from the folder; false with a message naming the file and the fault.
    static bool Load(const std::string& folder, std::string& error);
    static bool Loaded();
    static void Unload();

    static MainMenuManager& Profile();
    static Korvane::Controller::GameData& LevelData();
    // The inventory records, one object for the level, the store and the daily rewards.
    static Korvane::Inventory::InventoryDetail& Inventory();
    static const WeaponArsenal& Arsenal();
    // The sprite of that name; every name gets one sprite for the whole run.
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name);
    // The folder assets come from: KORVANE_ASSET_DIR, else the one the build was made from.
    static std::string DefaultFolder();
};

}  // namespace korvane::content
