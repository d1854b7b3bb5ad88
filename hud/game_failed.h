#pragma once
// The level-failed screen: its first child panel moves to the middle of the screen, game time
// freezes, and its buttons leave the level for the menu or play it again.

#include "hud/overlay_screen.h"

namespace Korvane::GamePlay {

class GameFailed : public OverlayScreen {
public:
    GameFailed() : OverlayScreen("GameFailed", false) {}

    engine::Routine Action() override;
};

}  // namespace Korvane::GamePlay
