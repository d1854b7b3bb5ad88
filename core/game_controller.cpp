/*
 * Runs the level's shared state from wake-up to its end. Awake stamps the start time and
 * subscribes to the player body and the minimap, which deliver their own references when they
 * appear. OnGameCompleted and OnGameFailed share one latch, so whichever comes first decides the
 * outcome, books the survival time and then calls the UI. The camera mode lives in gameType and is
 * pushed to the kit's camera control by ApplyCameraMode.
 */
#include "core/game_controller.h"

#include "hud/gameplay_ui_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/minimap/mini_map.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace Korvane {

engine::Ref<GameController> GameController::_instance;

const char* TraceName(LevelFailReason reason) {
    switch (reason) {
        case LevelFailReason::Death:
            return "death";
        case LevelFailReason::MissionTime:
            return "mission_time";
        case LevelFailReason::FreeFall:
            return "free_fall";
        case LevelFailReason::DeadlyZone:
            return "deadly_zone";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which is then
    // reported as a death.
    return "death";
}

GameController* GameController::Instance() {
    return engine::CachedInstance(_instance);
}

void GameController::Awake() {
    // Holds the clock reading at the start of the level, not a duration; AddSurvivalTime subtracts
    // it at the end.
    survivalTime = static_cast<float>(engine::Time::ScaledTime());
    // The kit's player body registers its head and itself when it starts.
    engine::fps::PlayerBody::onStarted.Add(this, &GameController::OnPlayerBodyStarted);
    // The minimap registers itself as it is created, whichever of the two wakes first.
    engine::MiniMap::Created.Add(this, &GameController::OnMiniMapCreated);
    // A minimap created before the subscription above has already sent its event, so it is fetched
    // directly. A reference that is already set is kept.
    if (!miniMap) miniMap = engine::MiniMap::Instance();
    // Only third person is pushed at wake-up; in first person the camera control keeps the setting
    // it came with.
    if (gameType == Generic::GameType::TPS) ApplyCameraMode();
}

// A body that starts later replaces the earlier one together with its head, so the two references
// stay a matching pair.
void GameController::OnPlayerBodyStarted(engine::fps::PlayerBody& body) {
    playerCharacter = &body;
    playerHead = body.head.Get();
}

void GameController::OnMiniMapCreated(engine::MiniMap* map) {
    miniMap = map;
}

void GameController::Start() {
    if (auto* ads = AdsManager::Instance()) {
        ads->ShowAdmobBannerTop();
        ads->CustomEvent("Start");
    }
}

// Both callers set levelEnded_ first, so the time is booked at most once. With a start stamp of
// 12.5 and a clock at 75.25, the difference of 62.75 is booked as 62 seconds.
void GameController::AddSurvivalTime() {
    if (!menuManager) {
        engine::Log::Error("GameController: no profile to add the survival time to");
        return;
    }
    // Whole seconds, the fraction dropped.
    int seconds = static_cast<int>(static_cast<float>(engine::Time::ScaledTime()) - survivalTime);
    menuManager->UpdateStatistics(Statistics::Type::SurvivalTime, seconds);
}

void GameController::OnGameCompleted() {
    if (levelEnded_) {
        engine::Log::Info("GameController: the level has already ended; completion ignored");
        return;
    }
    // Set before anything else runs, so an end reported from within the calls below is already
    // ignored.
    levelEnded_ = true;
    IsPaused = true;
    engine::Trace::Emit("level_completed");
    AddSurvivalTime();
    if (uiController) uiController->OnGameCompleted();
}

void GameController::OnGameFailed(LevelFailReason reason) {
    if (levelEnded_) {
        engine::Log::Info(std::string("GameController: the level has already ended; failure (") +
                          TraceName(reason) + ") ignored");
        return;
    }
    // The same latch as in OnGameCompleted: a death just after completion cannot turn a won level
    // into a lost one. IsPaused is not touched on this path.
    levelEnded_ = true;
    engine::Trace::Emit("level_failed", {{"reason", TraceName(reason)}});
    AddSurvivalTime();
    if (uiController) uiController->OnGameFailed();
}

void GameController::OnNextCover() {
    if (auto* input = inputControl.Get())
        input->NextDestination();
    else
        engine::Log::Error("GameController: no player input for the next cover");
}

void GameController::ChangePlayerState() {
    // The mode flips even if ApplyCameraMode then finds no camera control; a later call of
    // ApplyCameraMode brings the camera in line with it.
    gameType = gameType == Generic::GameType::TPS ? Generic::GameType::FPS : Generic::GameType::TPS;
    ApplyCameraMode();
}

void GameController::ApplyCameraMode() {
    // The player may still be inactive (it lands later), so inactive children count.
    auto* camera =
        mainCamera ? mainCamera->GetComponentInChildren<engine::fps::CameraControl>(true) : nullptr;
    if (!camera) {
        engine::Log::Error("GameController: no camera control under the main camera");
        return;
    }
    camera->thirdPerson = gameType == Generic::GameType::TPS;
}

void GameController::ChangeWeapon(int weaponIndex, float ammo) {
    // The weapon manager sits under the player or under the camera that carries the weapons.
    engine::fps::WeaponManager* weapons = nullptr;
    // The player is searched first, and the camera only if that gave nothing, so a manager under
    // the player wins when both have one. Either root may be unset, and inactive children are
    // searched too.
    for (auto* root : {FPSMAIN.Get(), mainCamera.Get()})
        if (!weapons && root) weapons = root->GetComponentInChildren<engine::fps::WeaponManager>(true);
    if (!weapons) {
        engine::Log::Error("GameController: the player has no weapon manager");
        return;
    }
    // The cast drops any fraction of a round: 29.9 becomes 29.
    weapons->ChangeWeapon(weaponIndex, static_cast<int>(ammo));
}

}  // namespace Korvane
