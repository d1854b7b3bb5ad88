#pragma once
// Pops a warning sign every 0.8 s while its object is active.

#include "platform/runtime/game_object.h"

class WarningAnimationController : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void animate();
};
