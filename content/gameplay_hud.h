#pragma once
// The HUD of the "Gameplay" scene: the canvas with its controller, every on-screen button
// bound to its action, the counters, timer and progress dialog, the briefing panel, and the
// pause, completed and failed screens (hidden until they are opened).

#include "platform/runtime/game_object.h"

class MainMenuManager;

namespace Korvane {
class GameController;
}

namespace korvane::content {

// Builds the HUD in the scene being built; the controller registers itself in the level
// controller when it wakes.
engine::GameObject& BuildGameplayHud(Korvane::GameController& controller, MainMenuManager& profile);

}  // namespace korvane::content
