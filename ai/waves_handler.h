#pragma once
// The level's enemy waves and kill count.

#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class WavesHandler : public engine::Behaviour {
public:
    void Awake() override;
    // A soldier of the waves died.
    void EnemyKilled();
    int killed = 0;
};

}  // namespace Korvane::AI
