#pragma once
// Sounds played at a point in the world, each from a short-lived object of its own. The game
// may adopt those objects (its timer component deactivates them) through the spawn hook.

#include <functional>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class WorldSound {
public:
    // Called with every sound object just after it started playing.
    static inline std::function<void(GameObject&)> onTempAudioSpawned;

    // The object is destroyed once the clip has played. Null without a clip.
    static GameObject* PlayClipAt(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume = 1);
};

}  // namespace engine::fps
