#pragma once
// A colour laid over the whole view through the image on its object: the pain flash, and the
// level's fade in from black and out to black before a reload.

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/ui/image.h"

namespace engine::fps {

class ScreenFade : public Behaviour {
public:
    Ref<Image> image;  // the image on this object unless set

    // Shows `color` at once and clears it to transparent over `seconds` of scaled time.
    void FadeIn(Color color, float seconds);
    // Covers the view with `color` over `seconds`, then reloads the active scene.
    void FadeAndReload(Color color, float seconds);

    void Awake() override;

private:
    Image* Target();
    Routine Fade(Color from, Color to, float seconds, bool reload);
    void SetColor(Color c);
    RoutineHandle fading_;
};

}  // namespace engine::fps
