#pragma once
// Turns a displayed weapon about its own up axis, as on a turntable.

#include "platform/runtime/game_object.h"

namespace Korvane::Player {

class GunRotationcontroller : public engine::Behaviour {
public:
    float speed = 60;  // degrees per second

    void Update() override;
};

}  // namespace Korvane::Player
