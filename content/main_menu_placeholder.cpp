/*
 * Sets up a bare menu of a canvas, a sound controller with separate music and sound sources, and a
 * play button whose press shows the hidden loading screen and has its Loading component load the
 * gameplay scene.
 */
#include "content/assets.h"
#include "content/prefabs.h"
#include "content/scenes.h"
#include "content/ui_builder.h"
#include "core/loading.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "services/ads_manager.h"

namespace korvane::content {

// The menu until its screens exist: a play button that loads "Gameplay" behind the menu's
// loading screen.
void BuildMainMenuScene(engine::Scene&) {
    auto& canvas = ui::Canvas("Canvas");
    using Korvane::Controller::SoundController;
    auto& soundObject = engine::GameObject::Create("SoundController");
    auto& sound = soundObject.AddComponent<SoundController>();
    sound.musicSource = &soundObject.AddComponent<engine::AudioSource>();
    sound.soundSource = &engine::GameObject::Create("Sounds", &soundObject.transform).AddComponent<engine::AudioSource>();
    sound.menuData = &Assets::Profile();
    sound.audios = {{"MainMenu", SoundController::SoundType::MainMenu, engine::AudioClip::Create("menu_music", 120)}};

    auto& loadingScreen = engine::Instantiate(prefabs::LoadingScreen(), &canvas.transform);
    loadingScreen.SetActive(false);
    auto& play = ui::Button(canvas.transform, "PlayButton", "PLAY", {0, -300});
    Loading* loader = loadingScreen.GetComponent<Loading>();
    // The screen is held through a Ref and tested first, because loader is a raw pointer to a
    // component of that same object and would dangle once the object is gone.
    play.onClick.AddListener(play, [loader, screen = engine::Ref<engine::GameObject>(&loadingScreen)] {
        if (!screen) return;
        screen->SetActive(true);
        loader->LoadScene(kGameplayScene);
    });
    // The canvas is handed over only when an ads manager exists; without one the menu is built all
    // the same.
    if (auto* ads = AdsManager::Instance()) ads->SetCanvas(&canvas.gameObject);
}

}  // namespace korvane::content
