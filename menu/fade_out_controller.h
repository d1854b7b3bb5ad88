#pragma once
// Clears a black overlay over about 2 s when its object becomes active.

#include "platform/runtime/game_object.h"

namespace engine {
class Image;
}

class FadeOutController : public engine::Behaviour {
public:
    static constexpr float kRate = 0.5f;  // alpha per second

    void OnEnable() override;

private:
    engine::Routine Fade(engine::Ref<engine::Image> image);
};
