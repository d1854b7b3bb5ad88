#include "mission/sniper_enemy.h"

#include "menu/main_menu_manager.h"

namespace Korvane::Mission {

void SniperEnemy::UpadteMission() {
    if (StepCompletes()) {
        SetActiveAll(sniperObjects, false);
        // There is no sniper statistic, only the achievement.
        if (auto* profile = Profile()) profile->UpdateAchievements(Achievements::Type::SniperEnemy, 1);
    }
    Mission::UpadteMission();
}

void SniperEnemy::SetMission() {
    SetActiveAll(sniperObjects, true);
    currentValue = 0;
}

}  // namespace Korvane::Mission
