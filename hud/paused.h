#pragma once
// The pause screen: freezes game time shortly after it opens and holds resume, home and
// replay, the sound toggle and the look-sensitivity slider.

#include "hud/overlay_screen.h"

class MainMenuManager;

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace Korvane::GamePlay {

class Paused : public OverlayScreen {
public:
    Paused() : OverlayScreen("Paused", true) {}

    engine::Ref<engine::Button> resumeButton;
    MainMenuManager* menuManager = nullptr;  // the shared player profile
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Image> soundImage;

    void Start() override;
    engine::Routine Action() override;

    void OnResumeButtonClick() { DeActive(); }
    // The listener is paused while the profile says sound is on: that is how the profile's
    // flag has always been read, in the menu as here.
    void SetSound();
    void OnSoundButtonClick();
    void OnSensitivityValueChanged();
};

}  // namespace Korvane::GamePlay
