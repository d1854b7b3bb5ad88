#pragma once
// Darkens the whole screen, lets the handlers waiting on Switch change the view while it is
// dark, then clears it again. The level's changes of view (airplane, diver, player, planting)
// happen behind it.

#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"

namespace engine {
class Image;
}

namespace Korvane::Controller {

class ScreenFader : public engine::Behaviour {
public:
    static ScreenFader* Instance();
    // Fired once the screen is dark. The fader never clears it: each handler removes itself.
    static inline engine::Event<> Switch;

    engine::Ref<engine::Image> fadeImage;  // the image on the fader's own object when unset
    float fadeSpeed = 1;                   // seconds for a full fade one way; 0 or less fades at once
    engine::Color fadeColor = engine::Color::Black();
    float fadeDelay = 0;  // the delay given to the last Fade

    void Awake() override;

    // Darkens, waits half the delay, fires Switch, waits the other half and clears. A fade
    // already running starts over from transparent.
    void Fade(float time);
    void NowSwitch() { Switch.Invoke(); }

private:
    engine::Routine FadeRoutine();
    void SetAlpha(float alpha);
    bool Instant() const;

    engine::RoutineHandle fading_;
    static engine::Ref<ScreenFader> _instance;
};

}  // namespace Korvane::Controller
