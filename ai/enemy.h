#pragma once
// The concrete enemy soldier: links the soldier to the player at its set-up and runs the
// behaviour its template names.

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
};

}  // namespace Korvane::AI
