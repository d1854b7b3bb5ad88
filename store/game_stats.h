#pragma once
// The statistics screen: one row per statistic of the profile, built on its first frame.

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

class MainMenuManager;

namespace Korvane::Statistics {

class GameStats : public engine::Behaviour {
public:
    engine::Prefab rowTemplate;  // builds an ItemStats row
    engine::Ref<engine::GameObject> uiGroup;
    MainMenuManager* manager = nullptr;

    void Start() override;
    void CreateItem();
    void OnBackButtonClick();
};

}  // namespace Korvane::Statistics
