#pragma once
// A wave spawn point placed in the level; it joins the level's current waves handler.

#include <cstdint>

#include "platform/runtime/game_object.h"

namespace Korvane::Waves {
enum class WavesType : std::int32_t { Enemy = 0 };
}

namespace Korvane::AI {

class ShadowObject : public engine::Behaviour {
public:
    Waves::WavesType waveType = Waves::WavesType::Enemy;

    void Awake() override;
};

}  // namespace Korvane::AI
