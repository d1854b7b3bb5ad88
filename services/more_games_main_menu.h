#pragma once
// The main menu's cross-promotion panel: one promoted game at a time, a new one sliding in
// every `swipeTime` seconds, built once from the icons that have arrived.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace Korvane {

class MoreGamesList;

class MoreGames_MainMenu : public engine::Behaviour {
public:
    engine::Prefab item;  // a MoreGamesList template
    engine::Ref<engine::GameObject> itemsParent;
    float swipeTime = 10;
    std::vector<engine::Ref<MoreGamesList>> gamesList;
    engine::Ref<MoreGamesList> currentGame;

    void Start() override;

private:
    engine::Routine Build();
    engine::Routine Rotate();
};

}  // namespace Korvane
