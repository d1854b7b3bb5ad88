#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"

namespace engine {

void AudioListener::SetPaused(bool paused) {
    if (auto* mixer = detail::AudioMixer::Get(true)) mixer->listenerPaused = paused;
}

bool AudioListener::Paused() {
    auto* mixer = detail::AudioMixer::Get(false);
    return mixer && mixer->listenerPaused;
}

void AudioListener::SetVolume(float volume) {
    // NaN reads as silence.
    if (auto* mixer = detail::AudioMixer::Get(true))
        mixer->listenerVolume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float AudioListener::Volume() {
    auto* mixer = detail::AudioMixer::Get(false);
    return mixer ? mixer->listenerVolume : 1.0f;
}

}  // namespace engine
