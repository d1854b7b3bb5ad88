#pragma once
// Plant bombs at the listed planting points; one step per bomb armed.

#include "mission/mission.h"

namespace Korvane::Mission {

class BombPlant : public Mission {
public:
    static constexpr const char* kName = "Bomb Plant Mission";
    static constexpr MissionType kType = MissionType::BombPlant;

    Objects bombPlantingSpot;

    void UpadteMission() override;
    void SetMission() override;
    engine::Transform* getTarget() override { return TargetIn(bombPlantingSpot); }
};

}  // namespace Korvane::Mission
