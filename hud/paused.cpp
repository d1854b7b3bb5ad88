/*
 * Adds resume, sound and sensitivity controls to the shared overlay. The values live in the menu
 * manager: a handler writes there, and SetSound reads the sound setting back for the icon and the
 * listener. Without a manager the handlers log an error and change nothing.
 */
#include "hud/paused.h"

#include "menu/main_menu_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/runtime/log.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace Korvane::GamePlay {

void Paused::Start() {
    // DeActive is inherited, so this member pointer belongs to OverlayScreen and BindClick deduces
    // that type.
    BindClick(resumeButton, "resume", &Paused::DeActive);
    OverlayScreen::Start();
    SetSound();
}

engine::Routine Paused::Action() {
    co_await FreezeTime();
}

void Paused::SetSound() {
    if (!menuManager) {
        engine::Log::Error("Paused: no profile; the sound setting is not applied");
        return;
    }
    bool on = menuManager->IsSoundOn();
    if (soundImage) {
        soundImage->sprite = menuManager->getSoundIcon(on);
        soundImage->SetNativeSize();
    }
    engine::AudioListener::SetPaused(on);
    engine::AudioListener::SetVolume(menuManager->SoundVolume());
}

void Paused::OnSoundButtonClick() {
    if (!menuManager) {
        engine::Log::Error("Paused: no profile; the sound cannot be switched");
        return;
    }
    // The stored value is flipped first because SetSound takes its state from there.
    menuManager->SetIsSoundOn(!menuManager->IsSoundOn());
    SetSound();
}

void Paused::OnSensitivityValueChanged() {
    if (!menuManager || !sensitivitySlider) {
        engine::Log::Error("Paused: no profile or no sensitivity slider; the sensitivity is not changed");
        return;
    }
    menuManager->SetSensitivityValue(sensitivitySlider->Value());
}

}  // namespace Korvane::GamePlay
