#pragma once
// Internal: every voice of the running world, advanced once a frame on unscaled time (a
// sound goes on while the game is frozen), and the listener's pause and volume. The
// world's service list owns the mixer, so a new world starts silent and unpaused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/runtime/object.h"

namespace engine {
class AudioSource;
struct PlayingSound;
}  // namespace engine

namespace engine::detail {

class AudioMixer {
public:
    // The mixer of the current world, made on first use when `create` is set; null when
    // no world runs (or none was made).
    static AudioMixer* Get(bool create);

    std::uint64_t Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                        bool oneShot);
    void Stop(std::uint64_t voice);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool Sounding(const AudioSource& source) const;  // any voice of it, not paused by it
    double TimeOf(std::uint64_t voice) const;        // 0 when it is not playing
    void SetTimeOf(std::uint64_t voice, double seconds);
    bool Has(std::uint64_t voice) const;
    std::vector<PlayingSound> Playing() const;
    void Advance();

    bool listenerPaused = false;
    float listenerVolume = 1;
    std::unique_ptr<AudioOutput> output;

private:
    struct Voice {
        std::uint64_t id;
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
        bool ended = false;
        std::int64_t startFrame = 0;  // a voice first advances in the frame after it starts
    };
    bool Audible(const Voice& v) const;
    AudioVoice Snapshot(const Voice& v) const;

    std::vector<Voice> voices_;
    std::vector<AudioVoice> mixed_;
};

}  // namespace engine::detail
