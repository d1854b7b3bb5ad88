#pragma once
// The concrete enemy soldier: links the soldier to the player at its set-up and runs the
// behaviour its template names: the stationary machine (wait, take cover, aim and fire) or the
// aggressive one (patrol, chase, fire while backing off, cover between bursts).

#include "ai/ai.h"
#include "platform/runtime/object.h"

namespace Korvane::Player {
class FPSPlayer;
}

namespace Korvane::AI {

class Enemy : public AI {
public:
    float knifeDistance = 4;
    float fireDelay = 1;
    engine::Ref<Player::FPSPlayer> fpsPlayer;

    void Awake() override;
    void StartAI() override;

    engine::Routine StateMachine();
    engine::Routine AggressiveStateMachine();

    // The player's vitals, looked up again while there are none (before the landing).
    Player::FPSPlayer* FpsPlayer();

private:
    bool MachineOver();
    bool Sighted();
    bool Armed() const { return static_cast<bool>(currentWeapon); }
    static bool Paused();

    engine::Routine StationaryStep();
    engine::Routine StationaryFire();
    engine::Routine StationaryEnd();
    engine::Routine AggressiveStep();
    engine::Routine AggressiveFire();
    engine::Routine RunToCover(CoverPoint* cover);
};

}  // namespace Korvane::AI
