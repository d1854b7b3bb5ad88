#pragma once
// Defuse the enemy bombs on the listed objects, armed with the mission's time as their fuse.

#include "mission/mission.h"

namespace Korvane::Bomb {
class PlantedBombBehaviour;
}

namespace Korvane::Mission {

class BombDefuse : public Mission {
public:
    static constexpr const char* kName = "Bomb Defuse Mission";
    static constexpr MissionType kType = MissionType::BombDefuse;

    Objects bombDefuseSpot;

    void UpadteMission() override;
    void SetMission() override;
    engine::Transform* getTarget() override { return TargetIn(bombDefuseSpot); }

private:
    engine::Ref<Bomb::PlantedBombBehaviour> currentBombBehavior;  // found by the last set-up
};

}  // namespace Korvane::Mission
