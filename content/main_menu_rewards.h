#pragma once
// Fills the main menu's reward screens: the free-spin wheel with its daily clock, the in-app
// store's cards, the statistics and achievements lists, the level buttons of the mission
// screen and the login gift calendar with its clock.

namespace engine {
class Transform;
}
class MainMenuController;

namespace korvane::content {

// Called once the menu's screens exist; the calendar popup goes over them.
void BuildMenuRewards(MainMenuController& menu, engine::Transform& canvas);

}  // namespace korvane::content
