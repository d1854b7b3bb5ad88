/*
 * Hands playback over to the mixer, which owns the voices, while the source keeps the id of its
 * main voice, with 0 for none. Play and PlayOneShot ask for the mixer with Get(true); the rest use
 * Get(false) and do nothing, or report silence, when there is no mixer. VoicesEnded later clears
 * an id whose voice is gone.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

namespace engine {

// A missing clip is reported before the disabled state, so a refused call logs one warning.
bool AudioSource::CanPlay(const char* what, const AudioClip* sound) {
    if (!sound) {
        Log::Warning(std::string("AudioSource on '") + gameObject.name + "': " + what + " without a clip");
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("AudioSource on '") + gameObject.name + "': cannot " + what +
                     " while disabled or inactive");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play", clip.get())) return;
    auto* mixer = detail::AudioMixer::Get(true);
    if (!mixer) return;
    mixer->SetPaused(*this, false);
    // A new voice, since `clip` may have been replaced since the last Play.
    mixer->Stop(mainVoice_);
    mainVoice_ = mixer->Start(*this, clip, 1.0f, false);
}

void AudioSource::Stop() {
    if (auto* mixer = detail::AudioMixer::Get(false)) mixer->StopAll(*this);
    mainVoice_ = 0;
}

void AudioSource::Pause() {
    if (auto* mixer = detail::AudioMixer::Get(false)) mixer->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (auto* mixer = detail::AudioMixer::Get(false)) mixer->SetPaused(*this, false);
}

// The new voice's id is not kept, so Time and SetTime cannot reach a one-shot, while Stop and
// Pause can because they go by source.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
    if (!CanPlay("PlayOneShot", sound.get())) return;
    if (auto* mixer = detail::AudioMixer::Get(true)) mixer->Start(*this, std::move(sound), volumeScale, true);
}

bool AudioSource::IsPlaying() const {
    auto* mixer = detail::AudioMixer::Get(false);
    return mixer && mixer->Sounding(*this);
}

float AudioSource::Time() const {
    auto* mixer = detail::AudioMixer::Get(false);
    return mixer ? static_cast<float>(mixer->TimeOf(mainVoice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    // The comparison also fails for NaN, so that starts from 0 just as a negative time does.
    if (auto* mixer = detail::AudioMixer::Get(false))
        mixer->SetTimeOf(mainVoice_, seconds >= 0.0f ? seconds : 0.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::VoicesEnded() {
    auto* mixer = detail::AudioMixer::Get(false);
    if (mixer && !mixer->Has(mainVoice_)) mainVoice_ = 0;
    if (destroyWhenDone_ && !IsPlaying()) Destroy(gameObject);
}

}  // namespace engine
