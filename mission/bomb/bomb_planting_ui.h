#pragma once
// The planting view's overlay: the hold-to-plant button, the progress bar and the fade back.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane::Bomb {

class BombPlantingUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> plantButton;
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> percentage;
    engine::Ref<engine::Image> fadeImage;
    float fadeSpeed = 1;
    engine::Color fadeColor{0, 0, 0, 1};
    float fadeDelay = 0;

    void OnPlantingButtonClick(bool isPlanting);
    void ShowProgress(float current, float total);
    void ShowUI(bool isTrue);
    void Fade();

private:
    engine::Routine FadeRoutine();
    void SetAlpha(float a);
    engine::RoutineHandle fading_;
};

}  // namespace Korvane::Bomb
