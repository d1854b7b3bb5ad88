/*
 * Holds the voices of the running world and moves them on once a frame. Start hands out an id by
 * which a voice is stopped, sought or queried. Advance steps the audible voices, erases the ended
 * ones, tells their sources and last gives the output a snapshot of what is audible. Voices that
 * end during a step are only marked until the loop is over.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace engine::detail {
namespace {
// Frame steps add up with rounding error; a clip this close to its end has ended.
constexpr double kEndSlack = 1e-6;

// Weak, so that this does not keep the mixer of an ended world alive; once it expires, Get can
// make a new one.
std::weak_ptr<AudioMixer>& CurrentMixer() {
    static std::weak_ptr<AudioMixer> mixer;
    return mixer;
}

// NaN reads as lo.
float Clamped(float v, float lo, float hi) {
    return v >= lo ? std::min(v, hi) : lo;
}
}  // namespace

AudioMixer* AudioMixer::Get(bool create) {
    if (!World::Exists()) return nullptr;
    auto mixer = CurrentMixer().lock();
    if (!mixer && create) {
        mixer = std::make_shared<AudioMixer>();
        CurrentMixer() = mixer;
        // The captured pointer keeps the mixer alive; without it the raw pointer returned below
        // would dangle.
        World::Current().AddService(ServicePhase::FrameStart, [mixer] { mixer->Advance(); });
    }
    return mixer.get();
}

std::uint64_t AudioMixer::Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                                bool oneShot) {
    // Ids run on across worlds so that a source never mistakes a new voice for its old one.
    static std::uint64_t nextId = 0;
    Voice v;
    // Incremented before use, so the first id is 1 and 0 is left to mean no voice, as Has expects.
    v.id = ++nextId;
    v.source = &source;
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.startFrame = Time::FrameCount();
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::Stop(std::uint64_t voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Get() == &source; });
}

void AudioMixer::SetPaused(const AudioSource& source, bool paused) {
    for (auto& v : voices_)
        if (v.source.Get() == &source) v.paused = paused;
}

// The listener's pause is not considered: a voice held only by that still counts as sounding.
bool AudioMixer::Sounding(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return !v.ended && !v.paused && v.source.Get() == &source; });
}

bool AudioMixer::Has(std::uint64_t voice) const {
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(),
                                     [&](const Voice& v) { return v.id == voice && !v.ended; });
}

double AudioMixer::TimeOf(std::uint64_t voice) const {
    for (const auto& v : voices_)
        if (v.id == voice && !v.ended) return v.time;
    return 0;
}

// Seeking to the clip's length or past it puts the voice at its end; the next step that moves it
// then ends it, or wraps it if it loops.
void AudioMixer::SetTimeOf(std::uint64_t voice, double seconds) {
    for (auto& v : voices_)
        if (v.id == voice && !v.ended)
            v.time = std::clamp(seconds, 0.0, static_cast<double>(v.clip->Length()));
}

bool AudioMixer::Audible(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    return s && !v.ended && !v.paused && (!listenerPaused || s->ignoreListenerPause);
}

// Call only for a voice that passed Audible, which checks that the source still exists; it is
// dereferenced here without a test. Volume 0.5, scale 0.5 and listener volume 0.8 give a gain of
// 0.2.
AudioVoice AudioMixer::Snapshot(const Voice& v) const {
    const AudioSource& s = *v.source;
    float gain = s.mute ? 0.0f : Clamped(s.volume, 0, 1) * Clamped(v.volumeScale, 0, 1) * listenerVolume;
    return {v.id,
            v.clip.get(),
            v.time,
            gain,
            Clamped(s.pitch, 0, 3),
            Clamped(s.spatialBlend, 0, 1),
            s.transform.Position(),
            !v.oneShot && s.loop};
}

void AudioMixer::Advance() {
    double dt = Time::UnscaledDeltaTime();
    std::int64_t frame = Time::FrameCount();
    // Refs rather than raw pointers, because one source's VoicesEnded may destroy another still
    // waiting here. A source is listed once for each of its voices that ended.
    std::vector<Ref<AudioSource>> finished;
    for (auto& v : voices_) {
        AudioSource* s = v.source.Get();
        // Voices end with their source; a disabled source is still told, a destroyed one cannot
        // be.
        if (!s || !s->IsActiveAndEnabled()) {
            v.ended = true;
            if (s) finished.emplace_back(s);
            continue;
        }
        if (!Audible(v) || v.startFrame == frame) continue;
        v.time += dt * Clamped(s->pitch, 0, 3);
        double length = v.clip->Length();
        if (v.time + kEndSlack < length) continue;
        // The remainder keeps the overshoot: 2.1 s into a 2 s loop goes on at 0.1 s. A clip of
        // length 0 ends instead, since fmod by 0 gives NaN.
        if (!v.oneShot && s->loop && length > 0) {
            v.time = std::fmod(v.time, length);
        } else {
            v.ended = true;
            finished.emplace_back(s);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    // Told after the list is settled: a source may start a new sound or destroy itself.
    for (auto& s : finished)
        if (s) s->VoicesEnded();

    // Mixed after the callbacks, so a sound started by one of them is already part of this frame's
    // mix.
    if (!output) return;
    mixed_.clear();
    for (const auto& v : voices_)
        if (Audible(v)) mixed_.push_back(Snapshot(v));
    output->Mix(mixed_, static_cast<float>(dt));
}

std::vector<PlayingSound> AudioMixer::Playing() const {
    std::vector<PlayingSound> out;
    for (const auto& v : voices_) {
        if (!Audible(v)) continue;
        out.push_back({v.clip->Name(), v.source->gameObject.name, Snapshot(v).gain, v.oneShot});
    }
    return out;
}

}  // namespace engine::detail
