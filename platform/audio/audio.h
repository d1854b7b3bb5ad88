#pragma once
// Sounds not tied to a lasting source, what is playing now, and where the mix goes.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/runtime/math.h"

namespace engine {

// A voice that sounds now (listener-paused and paused ones are not listed).
struct PlayingSound {
    std::string clip;
    std::string source;  // the name of the source's object
    float gain;          // 0 when muted or at listener volume 0
    bool oneShot;
};

class Audio {
public:
    // Plays the clip once at a point in the world from a temporary object that destroys
    // itself when the clip has played.
    static void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume = 1);
    // In the order they started.
    static std::vector<PlayingSound> Playing();
    // Replaces the current world's output (none by default).
    static void SetOutput(std::unique_ptr<AudioOutput> output);
};

}  // namespace engine
