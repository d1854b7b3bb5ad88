/*
 * Both fades run one coroutine that moves the image's colour between two values frame by frame;
 * the fade out then loads the active scene again. They share a handle, so a new fade replaces the
 * one in progress.
 */
#include "platform/fpskit/screen_fade.h"

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"

namespace engine::fps {

void ScreenFade::Awake() {
    if (!image) image = GetComponent<Image>();
}

Image* ScreenFade::Target() {
    if (!image) image = GetComponent<Image>();
    return image.Get();
}

void ScreenFade::SetColor(Color c) {
    if (Image* i = Target()) i->color = c;
}

void ScreenFade::FadeIn(Color color, float seconds) {
    // The callers show the object first; one left hidden would start nothing.
    if (!gameObject.ActiveSelf()) gameObject.SetActive(true);
    Color clear = color;
    // The same colour at alpha 0, so that only the opacity changes on the way.
    clear.a = 0;
    RestartCoroutine(fading_, Fade(color, clear, seconds, false));
}

void ScreenFade::FadeAndReload(Color color, float seconds) {
    if (!gameObject.ActiveSelf()) gameObject.SetActive(true);
    Color clear = color;
    clear.a = 0;
    RestartCoroutine(fading_, Fade(clear, color, seconds, true));
}

Routine ScreenFade::Fade(Color from, Color to, float seconds, bool reload) {
    if (!Target()) Log::Error("ScreenFade on '" + gameObject.name + "' has no image to colour");
    // An infinite length would never leave the loop below, and the reload would not come.
    if (!std::isfinite(seconds)) seconds = 0;
    SetColor(from);
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        SetColor(Color::Lerp(from, to, elapsed / seconds));
    }
    // Lands on the exact end colour: a 1 s fade with 0.3 s frames leaves the loop at 1.2, and a
    // zero length skips it.
    SetColor(to);
    if (!reload) co_return;
    int index = SceneManager::ActiveBuildIndex();
    if (index < 0) {
        Log::Error("ScreenFade: the active scene has no build index to reload");
        co_return;
    }
    SceneManager::LoadAsync(index);
}

}  // namespace engine::fps
