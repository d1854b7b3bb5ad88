/*
 * Lets the base class handle the step first and, once that has set isMissionCompleted, calls
 * Rescue on each hostage it finds and records the achievement and the statistic.
 */
#include "mission/rescue.h"

#include "menu/main_menu_manager.h"
#include "mission/hostage_rescue.h"

namespace Korvane::Mission {

void Rescue::UpadteMission() {
    Mission::UpadteMission();
    if (!isMissionCompleted) return;
    for (const auto& entry : hostageRescues) {
        // Entries whose object is gone are skipped, so the others still get freed.
        engine::GameObject* go = entry.Get();
        if (!go) continue;
        auto* hostage = go->GetComponent<HostageRescue>();
        if (!hostage) hostage = go->GetComponentInChildren<HostageRescue>(true);
        if (hostage) hostage->Rescue();
    }
    if (auto* profile = Profile()) {
        profile->UpdateAchievements(Achievements::Type::RescueMission, 1);
        profile->UpdateStatistics(Statistics::Type::RescueMission, 1);
    }
}

void Rescue::SetMission() {
    SetActiveAll(hostageRescues, true);
    currentValue = 0;
}

}  // namespace Korvane::Mission
