#pragma once
// The level-completed screen: its panel slides in, game time freezes, and its buttons leave
// the level for the menu or play it again.

#include "hud/overlay_screen.h"

namespace engine {
class RectTransform;
}

namespace Korvane::GamePlay {

class GameCompleted : public OverlayScreen {
public:
    GameCompleted() : OverlayScreen("GameCompleted", false) {}

    engine::Ref<engine::RectTransform> popUp;

    engine::Routine Action() override;
};

}  // namespace Korvane::GamePlay
