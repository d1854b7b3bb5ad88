#pragma once
// Kill the gangsters guarding the listed hostage groups; completing it frees them all.

#include "mission/mission.h"

namespace Korvane::Mission {

class Rescue : public Mission {
public:
    static constexpr const char* kName = "Rescue Mission";
    static constexpr MissionType kType = MissionType::HostageRescue;

    Objects hostageRescues;

    void UpadteMission() override;
    void SetMission() override;
    engine::Transform* getTarget() override { return TargetIn(hostageRescues); }
};

}  // namespace Korvane::Mission
