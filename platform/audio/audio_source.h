#pragma once
// Plays clips on its object: one main clip (Play, Stop, Pause, loop, playback time) and
// any number of overlapping one-shots. Playback runs on unscaled time, faster or slower
// with the pitch, and stops when the source is disabled or its object deactivated.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/game_object.h"

namespace engine {

class Audio;
namespace detail {
class AudioMixer;
}

class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;                  // 0..1; outside that range it is clamped when mixed
    float pitch = 1;                   // playback speed; clamped to 0..3
    bool mute = false;                 // plays on, silently
    bool loop = false;                 // the main clip only
    float spatialBlend = 0;            // 0 = 2D, 1 = 3D at the object's position
    bool playOnAwake = false;          // plays `clip` each time the source is enabled
    bool ignoreListenerPause = false;  // menu sounds that go on while the game's audio is paused

    // Restarts `clip` from its beginning (replacing the main clip if it plays) and
    // resumes anything paused.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `sound` once over whatever else plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale = 1);
    // True while the main clip or a one-shot plays and the source is not paused (a paused
    // listener does not change it).
    bool IsPlaying() const;
    // Seconds into the main clip.
    float Time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    friend class detail::AudioMixer;
    bool CanPlay(const char* what, const AudioClip* sound);
    void VoicesEnded();

    std::uint64_t mainVoice_ = 0;
    bool destroyWhenDone_ = false;  // the temporary object of Audio::PlayClipAtPoint
};

}  // namespace engine
