#pragma once
// Pulses a level button's image between alpha 0.3 and 1 while its object is active.

#include "platform/runtime/game_object.h"

namespace engine {
class Image;
}

class LevelBtnAnimationController : public engine::Behaviour {
public:
    static constexpr float kRate = 1.5f;  // alpha per second
    static constexpr float kDim = 0.3f;

    void OnEnable() override;

private:
    engine::Routine Dim();
    engine::Routine Brighten();
    engine::Ref<engine::Image> image_;
};
