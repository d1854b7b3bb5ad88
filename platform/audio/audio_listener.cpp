/*
 * Keeps one list of enabled listeners, oldest first, and passes the global pause and volume to the
 * current world's mixer. Active reads the back of the list, so disabling the newest listener falls
 * back to the one enabled before it. Setters create the mixer if a world is running and otherwise
 * do nothing; getters never create it and report unpaused and full volume without one.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace engine {

namespace {
// Refs read as none once their listener is destroyed, so a list left by an ended world is harmless.
std::vector<Ref<AudioListener>>& EnabledListeners() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}
}  // namespace

AudioListener* AudioListener::Active() {
    auto& list = EnabledListeners();
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    return list.empty() ? nullptr : list.back().Get();
}

void AudioListener::OnEnable() {
    auto& list = EnabledListeners();
    // Removing itself first keeps a listener from being listed twice and makes a re-enabled one
    // the newest.
    std::erase_if(list, [&](const Ref<AudioListener>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(EnabledListeners(), [&](const Ref<AudioListener>& r) { return !r || r.Get() == this; });
}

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
