#include "content/assets.h"
#include "content/scenes.h"
#include "content/ui_builder.h"
#include "core/game_controller.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"

namespace korvane::content {

namespace {

void AddSoundController(MainMenuManager& profile) {
    using Korvane::Controller::SoundController;
    auto& go = engine::GameObject::Create("SoundController");
    auto& music = go.AddComponent<engine::AudioSource>();
    music.loop = true;
    auto& fx = engine::GameObject::Create("Sounds", &go.transform).AddComponent<engine::AudioSource>();
    auto& sound = go.AddComponent<SoundController>();
    sound.musicSource = &music;
    sound.soundSource = &fx;
    sound.menuData = &profile;
    sound.audios = {
        {"GamePlay", SoundController::SoundType::GamePlay, engine::AudioClip::Create("gameplay_music", 180)},
        {"Cover", SoundController::SoundType::Cover, engine::AudioClip::Create("cover", 0.6f)},
        {"Next", SoundController::SoundType::Next, engine::AudioClip::Create("next", 0.6f)},
        {"Jump", SoundController::SoundType::Jump, engine::AudioClip::Create("jump", 0.8f)},
    };
}

}  // namespace

void BuildGameplayScene(engine::Scene&) {
    auto& controllerObject = engine::GameObject::Create("GameController");
    auto& controller = controllerObject.AddComponent<Korvane::GameController>();
    controller.gameData = &Assets::LevelData();
    controller.menuManager = &Assets::Profile();
    controller.gameType = Korvane::Generic::GameType::TPS;
    controller.pathType = Korvane::Generic::PathType::Free;

    ui::Canvas("HUD");
    AddSoundController(Assets::Profile());

    // The flat test ground the player stands on until the level map exists.
    auto& ground = engine::GameObject::Create("Ground");
    ground.transform.SetLocalScale({200, 1, 200});
}

}  // namespace korvane::content
