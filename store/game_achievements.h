#pragma once
// The achievements screen: one row per achievement of the profile, built on its first frame.

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

class MainMenuManager;

namespace Korvane::Achievements {

class GameAchievements : public engine::Behaviour {
public:
    engine::Prefab rowTemplate;  // builds an AchievementItem row
    engine::Ref<engine::GameObject> uiGroup;
    MainMenuManager* manager = nullptr;

    void Start() override;
    void CreateItem();
    void OnBackButtonClick();
};

}  // namespace Korvane::Achievements
