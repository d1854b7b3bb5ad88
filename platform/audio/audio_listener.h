#pragma once
// The ears of the scene, on its camera; and the global pause and volume of the game's
// audio. Pause holds every source except those that ignore it; the volume scales all.

#include "platform/runtime/game_object.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // The listener the sound output places its ears on: the one enabled last, or null.
    static AudioListener* Active();

    static void SetPaused(bool paused);
    static bool Paused();
    static void SetVolume(float volume);  // clamped to 0..1
    static float Volume();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
