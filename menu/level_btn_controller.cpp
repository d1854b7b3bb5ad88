/*
 * Derives a button's state from the stored count of cleared levels each time it is enabled. With 2
 * cleared, levels 1 and 2 show as completed, level 3 is selected and becomes the current level,
 * and level 4 cannot be pressed.
 */
#include "menu/level_btn_controller.h"

#include <cstdint>
#include <string>

#include "core/generic.h"
#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"

int LevelBtnController::LevelsCleared() {
    const int cleared = engine::Prefs::GetInt("LevelsCleared", 0);
    if (cleared < 0) {
        // Every button reads it; one line for each bad value is enough.
        static int told = 0;
        // told starts at 0, which no negative count equals, so the first bad value is logged; a
        // different bad value is logged again.
        if (told != cleared)
            engine::Log::Error("LevelsCleared holds " + std::to_string(cleared) + "; it counts as 0");
        told = cleared;
        return 0;
    }
    return cleared;
}

bool LevelBtnController::IsOpen(int levelNumber, int cleared) {
    // Widened first, because adding 1 to the largest int would overflow.
    return static_cast<std::int64_t>(levelNumber) <= static_cast<std::int64_t>(cleared) + 1;
}

void LevelBtnController::SetSelected(bool selected) {
    if (selectedCircle) selectedCircle->SetActive(selected);
}

void LevelBtnController::OnEnable() {
    const int cleared = LevelsCleared();
    if (lockImage) lockImage->SetActive(false);
    if (!IsOpen(levelNumber, cleared)) {
        if (auto* button = GetComponent<engine::Button>()) button->interactable = false;
        return;
    }
    const bool firstOpen = static_cast<std::int64_t>(levelNumber) == static_cast<std::int64_t>(cleared) + 1;
    SetSelected(firstOpen);
    if (firstOpen) Korvane::Generic::Globals::currentLevelNumber = levelNumber;
    if (completed) completed->SetActive(!firstOpen);
}
