#pragma once
// The level's enemy waves and kill count: soldiers come from the pool at the spawn points the
// player comes near, a few at a time up to the wave's total, and every kill goes to the
// profile, the HUD and, at the briefing's target, the level's completion.

#include <vector>

#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class ShadowObject;

class WavesHandler : public engine::Behaviour {
public:
    struct WaveEnemy {
        int maxEnemy = 5;
        int maximumInWave = 2;
        float spawnPlayerDistance = 10;
        std::vector<engine::Ref<ShadowObject>> shadowList;
    };

    bool isStart = false;
    WaveEnemy waveEnemy;
    // Kills of the level, shared by every handler.
    static int killedEnemies;
    int maxEnemies = 0;
    engine::Ref<engine::Transform> playerTrans;
    float playerDistance = 0;
    engine::Ref<engine::GameObject> obj;
    int alertEnemies = 0;

    void OnEnable() override;
    void OnDisable() override;
    void PauseWave(bool isPaused);
    void StartWave();
    engine::Routine EnemyWaves();
    // A counted soldier died.
    void EnemyKilled();

private:
    // The player's body, looked up again while there is none (before the landing).
    engine::Transform* PlayerTrans();
};

}  // namespace Korvane::AI
