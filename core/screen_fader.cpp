/*
 * Runs the screen fade as a coroutine over one image. Fade stores the delay, activates the image
 * and restarts FadeRoutine, which raises the alpha by frame time, waits, invokes Switch, waits
 * again and lowers the alpha. Handlers must be subscribed to Switch before the middle of the delay
 * to be called by that fade.
 */
#include "core/screen_fader.h"

#include <cmath>
#include <string>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"

namespace Korvane::Controller {

engine::Ref<ScreenFader> ScreenFader::_instance;

ScreenFader* ScreenFader::Instance() {
    return engine::CachedInstance(_instance);
}

void ScreenFader::Awake() {
    if (!fadeImage) fadeImage = GetComponent<engine::Image>();
    if (!fadeImage) engine::Log::Error("ScreenFader: '" + gameObject.name + "' has no fade image");
}

void ScreenFader::Fade(float time) {
    // The finite test is needed for NaN, which is not less than 0 and would otherwise become the
    // delay.
    if (!std::isfinite(time) || time < 0) {
        engine::Log::Warning("ScreenFader: fade delay " + std::to_string(time) +
                             " is not a positive number; using 0");
        time = 0;
    }
    fadeDelay = time;
    // Without an image the timing still runs, so the handlers waiting for the dark moment
    // are not left behind.
    if (fadeImage)
        fadeImage->gameObject.SetActive(true);
    else
        engine::Log::Error("ScreenFader: Fade without a fade image; nothing darkens");
    RestartCoroutine(fading_, FadeRoutine());
}

// Zero is the quiet way to ask for an instant fade; negative, infinite and NaN speeds give the
// same result with a warning. FadeRoutine relies on this to avoid dividing by a speed of zero.
bool ScreenFader::Instant() const {
    if (fadeSpeed == 0) return true;
    if (std::isfinite(fadeSpeed) && fadeSpeed > 0) return false;
    engine::Log::Warning("ScreenFader: fadeSpeed " + std::to_string(fadeSpeed) +
                         " is not a positive number; fading at once");
    return true;
}

void ScreenFader::SetAlpha(float alpha) {
    if (!fadeImage) return;
    // Only red, green and blue come from fadeColor; its own alpha is replaced.
    engine::Color c = fadeColor;
    c.a = alpha;
    fadeImage->color = c;
}

engine::Routine ScreenFader::FadeRoutine() {
    // Decided once, so both halves of a fade take the same path and a bad speed is logged once per
    // fade.
    const bool instant = Instant();
    float i = 0;
    SetAlpha(i);
    co_await engine::NextFrame();
    if (instant) {
        SetAlpha(1);
    } else {
        // With fadeSpeed 1 and frames of 0.25 s the alpha goes 0.25, 0.5, 0.75, 1, and the next
        // step ends the loop.
        while ((i += engine::Time::DeltaTime() / fadeSpeed) <= 1) {
            SetAlpha(i);
            co_await engine::NextFrame();
        }
    }
    // A delay of 2 puts Switch one second after the darkening ends, and the clearing about one
    // second after Switch.
    co_await engine::Seconds(fadeDelay * 0.5f);
    NowSwitch();
    co_await engine::Seconds(fadeDelay * 0.5f);
    i = 1;
    SetAlpha(i);
    co_await engine::NextFrame();
    if (instant) {
        // A stepped fade ends on a small alpha; an instant one must not leave the screen dark.
        SetAlpha(0);
        co_return;
    }
    while ((i -= engine::Time::DeltaTime() / fadeSpeed) >= 0) {
        SetAlpha(i);
        co_await engine::NextFrame();
    }
}

}  // namespace Korvane::Controller
