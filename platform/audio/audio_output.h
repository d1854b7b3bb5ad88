#pragma once
// Where the sounding voices go each frame. Headless runs have none; a device output (SDL)
// plugs in through Audio::SetOutput and follows the voices by id from frame to frame.

#include <cstdint>
#include <vector>

#include "platform/runtime/math.h"

namespace engine {

class AudioClip;

struct AudioVoice {
    std::uint64_t id;  // the same for as long as the sound plays
    const AudioClip* clip;
    double time;  // seconds into the clip
    float gain;   // volume, one-shot scale and listener volume; 0 when muted
    float pitch;
    float spatialBlend;  // 0 = 2D, 1 = placed in the world at `position`
    Vector3 position;
    bool loop;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The voices that sound this frame (paused ones are left out), after `dt` seconds.
    virtual void Mix(const std::vector<AudioVoice>& voices, float dt) = 0;
};

}  // namespace engine
