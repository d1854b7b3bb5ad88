#pragma once
// The game's music and interface-sound player: a table of clips by kind, music on one
// source and one-shots on another, and the music and sound volumes other sources copy.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/game_object.h"

class MainMenuManager;

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Korvane::Controller {

class SoundController : public engine::Behaviour {
public:
    enum class SoundType : int {
        MainMenu = 0,
        GamePlay = 1,
        AirCraftSiren = 2,
        Click = 3,
        RocketFire = 4,
        Cover = 5,
        Next = 6,
        RandomFire = 7,
        Slide = 8,
        Jump = 9,
        Warning = 10,
        LevelComplete = 11,
        LevelFail = 12,
        StartFireOfficer = 13,
    };
    struct Audios {
        std::string name;
        SoundType type = SoundType::MainMenu;
        std::shared_ptr<const engine::AudioClip> clip;
    };

    static SoundController* Instance();

    std::vector<Audios> audios;
    MainMenuManager* menuData = nullptr;
    static inline bool isCreated = false;
    float musicVolume = 0.5f;
    engine::Ref<engine::AudioSource> musicSource;
    float soundVolume = 0.5f;
    engine::Ref<engine::AudioSource> soundSource;
    static inline float sensitivity = 0.5f;

    void Start() override;

    std::shared_ptr<const engine::AudioClip> GetClip(SoundType type) const;
    void PlayMusic(SoundType type);
    void PlaySound(SoundType type);
    void SetMusicVolume(float vol);
    void SetSoundVolume(float vol);
    static float getSensitivity() { return sensitivity; }
    void SetSensitivity(float _sensitivity);
    void SetSensitivity() {}

private:
    static engine::Ref<SoundController> _instance;
};

// The component of a short-lived world sound: takes the sound volume when it becomes
// active and switches its object off once its clip has played.
class TempAudioTimer : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> aSource;
    engine::Ref<engine::GameObject> obj;

    void Awake() override;
    void OnEnable() override;
    engine::Routine DeactivateTimer();
};

}  // namespace Korvane::Controller
