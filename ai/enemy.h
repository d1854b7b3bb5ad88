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
    // On its way nowhere: the last walk found no path.
    bool Pathless() const { return agent && !agent->HasPath(); }
    static bool Paused();

    // Claims the cover point and runs to it; the machine releases it on arrival.
    CoverPoint* ClaimCover(CoverPoint* cover);
    void ChasePlayer();
};

}  // namespace Korvane::AI
