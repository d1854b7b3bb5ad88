#pragma once
// Fades its image (or else its text) in from transparent when its object becomes active.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

class FadeInController : public engine::Behaviour {
public:
    static constexpr float kRate = 0.9f;  // alpha per second

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;
    engine::Color col;
    float targetAlpha = 1;

    void OnEnable() override;

private:
    engine::Routine Fade(engine::Ref<engine::Graphic> graphic);
};
