#pragma once
// The level controller: the registry through which the level's components reach one another,
// the level's camera mode and pause flag, and the place where the end of a level is turned
// into its end screen and the survival-time statistic.

#include "core/generic.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

class MainMenuManager;
class AdsManager;

namespace engine {
class MiniMap;
namespace fps {
class PlayerBody;
class CameraControl;
}  // namespace fps
}  // namespace engine

namespace Korvane {
namespace Player {
class FPSPlayer;
class InputControl;
class UI_Aim;
class CameraHandler;
}  // namespace Player
namespace AI {
class WavesHandler;
}
namespace Mission {
class MissionHandler;
}
namespace Inventory {
class PlayerInventoryAction;
}
namespace GamePlay {
class GameplayUIController;
}
namespace Controller {
class GameData;
}

// Why a level was lost, as the trace reports it.
enum class LevelFailReason { Death, MissionTime, FreeFall, DeadlyZone };
const char* TraceName(LevelFailReason reason);

class GameController : public engine::Behaviour {
public:
    static GameController* Instance();

    engine::Ref<engine::GameObject> FPSMAIN;
    engine::Ref<engine::Transform> playerHead;
    engine::Ref<Player::InputControl> inputControl;
    engine::Ref<Player::FPSPlayer> fpsPlayer;
    engine::Ref<engine::fps::PlayerBody> playerCharacter;
    engine::Ref<Player::CameraHandler> cameraHandler;
    engine::Ref<engine::GameObject> mainCamera;
    Generic::GameType gameType = Generic::GameType::TPS;
    Generic::PathType pathType = Generic::PathType::Free;
    Generic::InputType inputType = Generic::InputType::Mobile;
    Generic::InventoryType iv_Type = Generic::InventoryType::None;
    engine::Ref<Player::UI_Aim> uiAim;
    engine::Ref<GamePlay::GameplayUIController> uiController;
    bool testGame = false;
    int level = 1;
    float survivalTime = 0;
    engine::Ref<engine::MiniMap> miniMap;
    engine::Ref<AI::WavesHandler> wavesHandler;
    engine::Ref<Mission::MissionHandler> missionHandler;
    engine::Ref<Inventory::PlayerInventoryAction> ivAction;
    Controller::GameData* gameData = nullptr;  // the shared level data asset
    MainMenuManager* menuManager = nullptr;    // the shared player profile
    bool IsPaused = false;
    int maxLevelEnemies = 0;

    void Awake() override;
    void Start() override;

    // The end of a level takes effect once: a later call logs a line and does nothing.
    void OnGameCompleted();
    void OnGameFailed(LevelFailReason reason);
    bool LevelEnded() const { return levelEnded_; }
    void OnGameStart() {}
    void OnNextCover();
    void ChangePlayerState();
    void ChangeWeapon(int weaponIndex, float ammo);

    // Sets the kit camera control's third-person flag to match gameType.
    void ApplyCameraMode();

private:
    void AddSurvivalTime();
    void OnPlayerBodyStarted(engine::fps::PlayerBody& body);
    void OnMiniMapCreated(engine::MiniMap* map);
    bool levelEnded_ = false;
    static engine::Ref<GameController> _instance;
};

}  // namespace Korvane
