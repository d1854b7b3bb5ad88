/*
 * Builds clips and settles their length in the constructor, so readers never meet a negative or
 * NaN length.
 */
#include "platform/audio/audio_clip.h"

#include "platform/runtime/log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
}

AudioClip::AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {
    // Negated rather than written as < 0, so that NaN is caught too.
    if (!(length_ >= 0.0f)) {
        Log::Warning("Audio clip '" + name_ + "': a length must not be negative; using 0");
        length_ = 0.0f;
    }
}

}  // namespace engine
