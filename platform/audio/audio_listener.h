#pragma once
// The ears of the scene, on its camera; and the global pause and volume of the game's
// audio. Pause holds every source except those that ignore it; the volume scales all.

#include "platform/runtime/game_object.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static void SetPaused(bool paused);
    static bool Paused();
    static void SetVolume(float volume);  // clamped to 0..1
    static float Volume();
};

}  // namespace engine
