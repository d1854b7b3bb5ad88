#pragma once
// One level button of the mission screen: open, selected or completed as the count of
// cleared levels in the settings store says.

#include "platform/runtime/game_object.h"

class LevelBtnController : public engine::Behaviour {
public:
    int levelNumber = 1;
    engine::Ref<engine::GameObject> selectedCircle;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::GameObject> completed;

    void OnEnable() override;

    // "LevelsCleared", never below 0.
    static int LevelsCleared();
    // Levels up to one past the cleared ones are open; no count overflows the comparison.
    static bool IsOpen(int levelNumber, int cleared);

    void SetSelected(bool selected);
};
