#pragma once
// The sky dive's overlay: the lobby timer and countdown, the jump and parachute buttons, the
// choice of steering control, the steering controls and the descent slider. The diver tells it
// which phase has begun; presses go back to the diver.

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/web/time_span.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Korvane::SkyDiver {

class SkyDiverUI : public engine::Behaviour {
public:
    enum class InputType : int { Joystick = 0, Tilt = 1, Touch = 2 };

    struct UIElements {
        engine::Ref<engine::GameObject> updownSlider;
        engine::Ref<engine::GameObject> jumpButton;
        engine::Ref<engine::GameObject> parachuteButton;
        engine::Ref<engine::GameObject> perfectLanding;
        engine::Ref<engine::GameObject> ControlsButton;
        std::vector<engine::Ref<engine::GameObject>> inputControls;  // one per InputType
        engine::Ref<engine::Slider> gravitySlider;
    };

    InputType inputType = InputType::Joystick;
    UIElements uiElements;
    engine::Ref<engine::GameObject> TimerObject;
    engine::Ref<engine::GameObject> countDownAnimation;
    engine::Ref<engine::Text> timerText;
    engine::TimeSpan timeSpan;

    void Awake() override;

    void OnJumpButtonClick();
    void OnParachuteButtonClick();
    void OnSliderValueChange();
    void OnSliderHandleClick();
    void ChangeInputControls(int Index);
    void ActiveInput(int id);
    // Takes a SkyDiver::States value.
    void ChangeUI(int current);
    void ShowTimerText(float timeSec);
    void ShowTimerText(float timeSec, bool isActive);
    void ShowTimerText(float timeSec, const std::string& description);
    // A quoted description is text, not the bool form.
    void ShowTimerText(float timeSec, const char* description) {
        ShowTimerText(timeSec, std::string(description));
    }
    void PlayCounDownAnimation();
    void PerfectLand();

    // "mm : ss" of a time span rounded to whole milliseconds.
    static std::string FormatTime(engine::TimeSpan span);

private:
    void SetTimer(float timeSec, const std::string& suffix, bool active);
    void SetShown(const engine::Ref<engine::GameObject>& element, bool shown);
    void SetInputShown(bool shown);
};

}  // namespace Korvane::SkyDiver
