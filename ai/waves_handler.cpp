/*
 * Spawns the level's soldiers near the player and counts their deaths. OnEnable registers the
 * handler and starts or resumes EnemyWaves, which checks the spawn points every frame and takes
 * soldiers from the pool. alertEnemies counts the living and killedEnemies the dead; EnemyKilled
 * moves one from the first to the second, so their sum is the number spawned so far. The spawning
 * ends when that sum reaches maxEnemy, while the level ends by the controller's own target.
 */
#include "ai/waves_handler.h"

#include "ai/pooling_manager.h"
#include "ai/shadow_object.h"
#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "player/fps_player.h"

namespace Korvane::AI {

int WavesHandler::killedEnemies = 0;

void WavesHandler::OnEnable() {
    if (auto* controller = GameController::Instance()) controller->wavesHandler = this;
    PauseWave(false);
}

void WavesHandler::OnDisable() {
    StopAllCoroutines();
}

// Pausing stops the spawning but keeps the counts and the remaining spawn points, so resuming goes
// on where the wave was. The first call with false starts the wave instead.
void WavesHandler::PauseWave(bool isPaused) {
    if (isPaused) {
        StopAllCoroutines();
        return;
    }
    if (isStart)
        StartCoroutine(EnemyWaves());
    else
        StartWave();
}

void WavesHandler::StartWave() {
    alertEnemies = 0;
    isStart = true;
    // The count is static and outlives a handler, so each new wave has to clear it.
    killedEnemies = 0;
    playerTrans = nullptr;
    PlayerTrans();
    maxEnemies = waveEnemy.maxEnemy;
    StartCoroutine(EnemyWaves());
}

engine::Transform* WavesHandler::PlayerTrans() {
    if (!playerTrans)
        if (auto* controller = GameController::Instance())
            if (auto* fps = controller->fpsPlayer.Get()) playerTrans = &fps->transform;
    return playerTrans.Get();
}

engine::Routine WavesHandler::EnemyWaves() {
    auto& list = waveEnemy.shadowList;
    while (true) {
        // Before the player has landed nothing is near it.
        engine::Transform* player = PlayerTrans();
        if (player && alertEnemies < waveEnemy.maximumInWave) {
            // Goes by index because spawn points may join the list while the routine waits, which
            // would invalidate iterators.
            for (std::size_t i = 0; i < list.size(); ++i) {
                ShadowObject* shadow = list[i].Get();
                if (!shadow || !shadow->gameObject.ActiveInHierarchy() ||
                    shadow->waveType != Waves::WavesType::Enemy)
                    continue;
                player = PlayerTrans();
                if (!player) break;
                playerDistance = engine::Vector3::Distance(player->Position(), shadow->transform.Position());
                // With maximumInWave 5 and maxEnemy 20, 3 alive and 17 killed make 20, so nobody
                // more comes although two places are free.
                if (playerDistance > waveEnemy.spawnPlayerDistance ||
                    alertEnemies >= waveEnemy.maximumInWave ||
                    alertEnemies + killedEnemies >= waveEnemy.maxEnemy)
                    continue;
                // The wait may outlast the spawn point, so it is held as a Ref and tested again
                // afterwards.
                engine::Ref<ShadowObject> spawn = shadow;
                co_await engine::Until([] {
                    auto* controller = GameController::Instance();
                    return !controller || !controller->IsPaused;
                });
                if (!spawn) continue;
                // Counted before the soldier is activated, so the count already includes it when
                // its own start-up code runs.
                ++alertEnemies;
                PoolingManager* pool = PoolingManager::Instance();
                obj = pool ? pool->getPoolGameObject(PoolObjectType::Enemy, spawn->transform.Position(),
                                                     spawn->transform.LocalRotation())
                           : nullptr;
                if (engine::GameObject* soldier = obj.Get()) {
                    soldier->SetActive(true);
                } else {
                    // No soldier came, so none is alive to block the wave.
                    --alertEnemies;
                    engine::Log::Error("WavesHandler: the pool gave no soldier for " +
                                       spawn->gameObject.name);
                }
                // A spawn point is used up by one attempt, even when the pool gave no soldier.
                spawn->gameObject.SetActive(false);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        co_await engine::NextFrame();
        if (alertEnemies + killedEnemies >= waveEnemy.maxEnemy) co_return;
    }
}

// Must be called once per dead soldier: a missed call keeps its place in the wave taken, and a
// second one frees a place too many.
void WavesHandler::EnemyKilled() {
    --alertEnemies;
    ++killedEnemies;
    auto* controller = GameController::Instance();
    if (!controller) {
        engine::Log::Error("WavesHandler: a kill without a level controller is counted but goes nowhere");
        return;
    }
    // The target is the controller's and is separate from waveEnemy.maxEnemy, which limits the
    // spawning.
    const int target = controller->maxLevelEnemies;
    engine::Trace::Emit("kill", {{"count", killedEnemies}, {"target", target}});
    if (controller->menuManager) {
        controller->menuManager->UpdateAchievements(Achievements::Type::EnemyKill, 1);
        controller->menuManager->UpdateStatistics(Statistics::Type::EnemyKill, 1);
    } else {
        engine::Log::Error("WavesHandler: no profile to count the kill in");
    }
    if (auto* hud = controller->uiController.Get())
        hud->ShowKillCount(killedEnemies, target);
    else
        engine::Log::Error("WavesHandler: no HUD to show the kill count on");
    // Without a briefing there is no target to reach.
    if (target > 0 && killedEnemies >= target) {
        controller->OnGameCompleted();
        StopAllCoroutines();
    }
}

}  // namespace Korvane::AI
