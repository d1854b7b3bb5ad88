#pragma once
// Kill the listed sniper soldiers; one step per kill made with a sniper weapon.

#include "mission/mission.h"

namespace Korvane::Mission {

class SniperEnemy : public Mission {
public:
    static constexpr const char* kName = "Sniper Enemy";
    static constexpr MissionType kType = MissionType::SniperEnemy;

    Objects sniperObjects;

    void UpadteMission() override;
    void SetMission() override;
    engine::Transform* getTarget() override { return TargetIn(sniperObjects); }
};

}  // namespace Korvane::Mission
