/*
 * Opens the planting points for the mission's length and credits the profile once, on the
 * completing step.
 */
#include "mission/bomb_plant.h"

#include "menu/main_menu_manager.h"

namespace Korvane::Mission {

void BombPlant::UpadteMission() {
    // Must precede the base call: with maxValue 3 and currentValue 2, 2 + 1 >= 3 marks this step
    // as the last.
    if (StepCompletes()) {
        SetActiveAll(bombPlantingSpot, false);
        if (auto* profile = Profile()) {
            profile->UpdateAchievements(Achievements::Type::BombPlant, 1);
            profile->UpdateStatistics(Statistics::Type::BombPlant, 1);
        }
    }
    Mission::UpadteMission();
}

void BombPlant::SetMission() {
    SetActiveAll(bombPlantingSpot, true);
    currentValue = 0;
}

}  // namespace Korvane::Mission
