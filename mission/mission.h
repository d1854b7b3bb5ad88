#pragma once
// A mission of the level: its limits and progress, and the three steps each kind fills in:
// one step of progress, the set-up when it starts, and the object the player has to reach.

#include <string>
#include <vector>

#include "mission/mission_type.h"
#include "platform/runtime/game_object.h"

class MainMenuManager;

namespace Korvane::Mission {

class Mission {
public:
    virtual ~Mission() = default;

    std::string name = "Bomb";
    MissionType type = MissionType::None;
    float missionTime = 30;
    int maxValue = 1;
    int currentValue = 0;  // also the index of the current target
    bool isMissionCompleted = false;
    bool isIncremented = false;

    virtual void UpadteMission();
    virtual void SetMission() { currentValue = 0; }
    // Null when there is none, or its object is gone.
    virtual engine::Transform* getTarget() { return nullptr; }

    // Whether the coming step completes the mission.
    bool StepCompletes() const { return !isIncremented || currentValue + 1 >= maxValue; }

protected:
    using Objects = std::vector<engine::Ref<engine::GameObject>>;
    // The entry at currentValue, when there is one and it still exists.
    engine::Transform* TargetIn(const Objects& objects) const;
    static void SetActiveAll(const Objects& objects, bool active);
    // The level's player profile, for the statistics and achievements; null without one.
    static MainMenuManager* Profile();
};

}  // namespace Korvane::Mission
