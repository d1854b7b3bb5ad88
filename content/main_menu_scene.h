#pragma once
// Builds the "MainMenu" scene: the menu canvas with its eleven screens, tab bar, top bar,
// settings controls, welcome gift, video rewards, currency effect and loading screen, run by
// a MainMenuController over the shared player profile, and the sound controller.

#include <memory>

class MainMenuManager;
namespace Korvane::Inventory {
class InventoryDetail;
}

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

namespace korvane::content {

struct MenuAssets {
    // The sound button's icons, given to a profile that has none; plain ones are made when unset.
    std::shared_ptr<engine::Sprite> soundOnIcon;
    std::shared_ptr<engine::Sprite> soundOffIcon;
    // The shared item records the menu's stores and prizes work on; none leaves them out.
    Korvane::Inventory::InventoryDetail* inventory = nullptr;
};

// The profile must outlive the scene. Controls are named for the player bot and tests
// ("PlayButton", "BackButton", "SettingsButton", "TakeStartCashButton", "WatchVideoButton", ...).
void BuildMainMenuScene(engine::Scene& scene, MainMenuManager& profile, const MenuAssets& assets = {});

}  // namespace korvane::content
