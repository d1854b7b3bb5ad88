/*
 * Plays music and interface sounds from a table of clips and keeps the volumes in step. Start
 * takes the volumes from menuData and passes them through the setters, which update the field, the
 * audio source and menuData together. PlayMusic replaces the clip on musicSource, while PlaySound
 * plays one-shots on soundSource. TempAudioTimer copies soundVolume for sources outside the
 * controller.
 */
#include "core/sound_controller.h"

#include "menu/main_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/storage/prefs.h"

namespace Korvane::Controller {

engine::Ref<SoundController> SoundController::_instance;

SoundController* SoundController::Instance() {
    return engine::CachedInstance(_instance);
}

void SoundController::Start() {
    // Without menu data neither setter runs, so the fields and the sources keep the volumes they
    // already have.
    if (!menuData) return;
    SetMusicVolume(menuData->MusicVolume());
    SetSoundVolume(menuData->SoundVolume());
}

std::shared_ptr<const engine::AudioClip> SoundController::GetClip(SoundType type) const {
    // The first entry of the kind that has a clip wins. An entry without one is passed over, so it
    // does not hide a later entry of the same kind.
    for (const auto& a : audios)
        if (a.type == type && a.clip) return a.clip;
    return nullptr;
}

void SoundController::PlayMusic(SoundType type) {
    if (!musicSource) {
        engine::Log::Error("SoundController: no music source");
        return;
    }
    // A kind without a clip leaves the source without one: the music stops.
    musicSource->clip = GetClip(type);
    if (musicSource->clip)
        musicSource->Play();
    else
        musicSource->Stop();
}

void SoundController::PlaySound(SoundType type) {
    if (!soundSource) {
        engine::Log::Error("SoundController: no sound source");
        return;
    }
    // A kind without a clip plays nothing and logs nothing.
    if (auto clip = GetClip(type)) soundSource->PlayOneShot(clip);
}

void SoundController::SetMusicVolume(float vol) {
    musicVolume = vol;
    if (musicSource) musicSource->volume = vol;
    if (menuData) menuData->SetMusicVolume(vol);
}

void SoundController::SetSoundVolume(float vol) {
    soundVolume = vol;
    if (soundSource) soundSource->volume = vol;
    if (menuData) menuData->SetSoundVolume(vol);
}

void SoundController::SetSensitivity(float _sensitivity) {
    // The value goes both to the stored preferences and to the static field; getSensitivity reads
    // only the field.
    engine::Prefs::SetFloat("Sensitivity", _sensitivity);
    sensitivity = _sensitivity;
}

// --- TempAudioTimer ---

void TempAudioTimer::Awake() {
    obj = &gameObject;
}

void TempAudioTimer::OnEnable() {
    if (!aSource) aSource = GetComponent<engine::AudioSource>();
    if (!aSource) {
        engine::Log::Error("TempAudioTimer: '" + gameObject.name + "' has no audio source");
        return;
    }
    // Copied once per activation: a later change of soundVolume reaches this source when it is
    // next enabled.
    if (auto* sound = SoundController::Instance()) aSource->volume = sound->soundVolume;
}

engine::Routine TempAudioTimer::DeactivateTimer() {
    // Read before the wait, so changing the clip meanwhile does not alter the delay. Without a
    // source or clip the wait is zero seconds.
    float length = aSource && aSource->clip ? aSource->clip->Length() : 0.0f;
    co_await engine::Seconds(length);
    if (obj) obj->SetActive(false);
}

}  // namespace Korvane::Controller
