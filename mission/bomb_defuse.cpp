/*
 * Arms the listed bombs together at the start and switches their objects off at the last step,
 * crediting the player's profile.
 */
#include "mission/bomb_defuse.h"

#include "menu/main_menu_manager.h"
#include "mission/bomb/planted_bomb_behaviour.h"

namespace Korvane::Mission {

void BombDefuse::UpadteMission() {
    // Asked before the base call, which raises currentValue and would shift the answer by one
    // step.
    if (StepCompletes()) {
        SetActiveAll(bombDefuseSpot, false);
        if (auto* profile = Profile()) {
            profile->UpdateAchievements(Achievements::Type::BombDefuse, 1);
            profile->UpdateStatistics(Statistics::Type::BombDefuse, 1);
        }
    }
    Mission::UpadteMission();
}

void BombDefuse::SetMission() {
    for (const auto& entry : bombDefuseSpot) {
        engine::GameObject* go = entry.Get();
        if (!go) continue;
        auto* bomb = go->GetComponent<Bomb::PlantedBombBehaviour>();
        if (!bomb) continue;
        currentBombBehavior = bomb;
        // Activated before arming, since SetDetail starts the countdown only on an object active
        // in the hierarchy.
        go->SetActive(true);
        bomb->PlantingMission(missionTime);
    }
    currentValue = 0;
}

}  // namespace Korvane::Mission
