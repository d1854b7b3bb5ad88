/*
 * Starts one-shot sounds on temporary objects and passes listing and output requests to the
 * current world's mixer. Setting an output creates the mixer if needed; listing does not. Without
 * a world, playing and setting an output are logged and dropped, and the list is empty.
 */
#include "platform/audio/audio.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace engine {

void Audio::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume) {
    if (!clip) {
        Log::Warning("Audio: PlayClipAtPoint without a clip");
        return;
    }
    if (!World::Exists()) {
        Log::Error("Audio: no world is running; '" + clip->Name() + "' is not played");
        return;
    }
    auto& go = GameObject::Create("One shot audio");
    go.transform.SetPosition(position);
    auto& source = go.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.volume = volume;
    source.spatialBlend = 1;
    // Set before Play, so the flag is in place by the time the clip can end.
    source.destroyWhenDone_ = true;
    source.Play();
}

std::vector<PlayingSound> Audio::Playing() {
    auto* mixer = detail::AudioMixer::Get(false);
    return mixer ? mixer->Playing() : std::vector<PlayingSound>{};
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (auto* mixer = detail::AudioMixer::Get(true))
        mixer->output = std::move(output);
    else
        Log::Error("Audio: no world is running; the output is dropped");
}

}  // namespace engine
