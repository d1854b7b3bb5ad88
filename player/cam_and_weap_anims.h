#pragma once
// Animation offsets of the camera and the weapon, written by authored animations and read by
// the first-person kit's camera and weapon components.

#include "platform/runtime/game_object.h"

namespace Korvane::Player {

class CamAndWeapAnims : public engine::Behaviour {
public:
    engine::Vector3 camPosAnim;
    engine::Vector3 camAngleAnim;
    engine::Vector3 weapPosAnim;
    engine::Vector3 weapAngleAnim;
};

}  // namespace Korvane::Player
