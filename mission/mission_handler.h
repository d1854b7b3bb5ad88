#pragma once
// The level's missions: waits between missions, offers the nearest open one in the large
// dialog, starts it, takes the progress reports of the rest of the game and decides when the
// running mission is done. Between missions the waves run and the default pickups are hidden.

#include <string>
#include <vector>

#include "mission/bomb_defuse.h"
#include "mission/bomb_plant.h"
#include "mission/mission.h"
#include "mission/rescue.h"
#include "mission/sniper_enemy.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace Korvane::Mission {

class MissionUIDetail;

class MissionHandler : public engine::Behaviour {
public:
    static MissionHandler* Instance();

    bool hasMission = false;
    engine::Ref<MissionUIDetail> missionDetail;
    float nextMissionTime = 100;
    bool isCounterStart = false;
    engine::Ref<engine::GameObject> defaultPickups;  // shown only while a mission runs
    Mission* currentMission = nullptr;               // the last one offered; points into the lists
    std::vector<BombPlant> PlantingMission;
    std::vector<BombDefuse> DefusingMission;
    std::vector<SniperEnemy> sniperMissions;
    std::vector<Rescue> rescueMission;
    std::vector<Mission*> totalMission;  // filled once, at creation: the lists must not change after
    engine::Ref<engine::Transform> myPlayer;
    int maxCount = 0;
    int completedCount = 0;
    float minMissionDist = 120;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartCounter();
    void UpdateMission(MissionType type);
    void DefaultPickUps(bool isTrue);
    // None when no mission was offered yet.
    MissionType CurrentType() const { return currentMission ? currentMission->type : MissionType::None; }
    // The mission the offer dialog is showing, if one is.
    bool IsOffering() const { return offering_; }

private:
    engine::Routine _StartCounter();
    engine::Routine WatchOffer();
    void StartMission();
    void NoButtonClick();
    // Lets go of the offer without an answer from its box.
    void WithdrawOffer();
    void RemoveOfferHandlers();
    Mission* getRandomMission();
    engine::Transform* PlayerTransform();
    static bool DecisionOpen();
    bool OfferShown() const;

    std::string offerTitle_;
    bool offering_ = false;
    engine::RoutineHandle counter_;
    engine::RoutineHandle offerWatch_;
    static engine::Ref<MissionHandler> _instance;
};

}  // namespace Korvane::Mission
