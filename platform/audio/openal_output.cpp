/*
 * Plays the mixer's voices through OpenAL, on a real sound device or on a loopback device whose
 * output is read back as samples. Either factory opens a device and context and hands both to the
 * object, which releases them in its destructor. Each frame Mix places the listener, then matches
 * OpenAL sources to voices by id: new ids get a source, known ones are updated, and ids that are
 * gone lose theirs. Sample data comes from a WAV file named after the clip or, failing that, from
 * ClipSynth, and is cached by clip name for the life of the output.
 */
#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/clip_synth.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/log.h"

namespace engine {

namespace {

// OpenAL is right-handed with -z ahead; the engine has +z ahead.
void ToAl(Vector3 v, ALfloat* out) {
    // Negating z switches handedness, so (1, 2, 3) becomes (1, 2, -3). Directions need it as much
    // as positions, or front and back would swap.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Returns false on any failure and also for a file without samples; the caller then generates a
// sound and overwrites both outputs.
bool LoadWav(const std::string& path, std::vector<std::int16_t>& mono, int& rate) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
        Log::Error("Audio: cannot read " + path + " (" + SDL_GetError() +
                   "); a generated sound plays instead");
        return false;
    }
    // Positional sound needs one channel of 16-bit samples.
    SDL_AudioCVT cvt;
    // Source and target rate are the same, so only format and channel count change; OpenAL
    // resamples from the rate given with the buffer.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, wav.freq) < 0) {
        SDL_FreeWAV(data);
        Log::Error("Audio: cannot convert " + path + "; a generated sound plays instead");
        return false;
    }
    // SDL converts in place and the data may grow on the way, so the buffer holds len_mult times
    // the file's bytes. 8-bit mono, for example, doubles in size.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + length, work.begin());
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio: cannot convert " + path + "; a generated sound plays instead");
        return false;
    }
    // len_cvt is filled in by the conversion alone; without one the size is still the file's own.
    // Two bytes make one sample.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    mono.resize(static_cast<std::size_t>(bytes) / 2);
    std::copy_n(reinterpret_cast<const std::int16_t*>(work.data()), mono.size(), mono.begin());
    rate = wav.freq;
    return !mono.empty();
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(std::string soundDirectory) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("Audio: no sound device; the game runs silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warning("Audio: the sound device refused a context; the game runs silent");
        return nullptr;
    }
    // The context is already current here, which the constructor's OpenAL call relies on.
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, false, std::move(soundDirectory)));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate, std::string soundDirectory) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warning("Audio: OpenAL has no loopback device");
        return nullptr;
    }
    // Extension functions are not linked directly; they are looked up by name at run time.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device) {
        Log::Warning("Audio: cannot open OpenAL's loopback device");
        return nullptr;
    }
    // Fixes the output to 16-bit stereo, the layout RenderSamples sizes its buffer for. The 0 ends
    // the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warning("Audio: the loopback device refused a stereo context");
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, true, std::move(soundDirectory)));
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context, bool loopback, std::string soundDirectory)
    : device_(device), context_(context), loopback_(loopback), soundDirectory_(std::move(soundDirectory)) {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, a context must
// not be current when it is destroyed, and a device closes only after its contexts are gone.
OpenAlOutput::~OpenAlOutput() {
    alcMakeContextCurrent(context_);
    for (auto& [voice, source] : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlOutput::BufferFor(const AudioClip& clip) {
    // The name alone is the key, so clips that share a name share the first one's samples,
    // whatever their lengths.
    auto found = buffers_.find(clip.Name());
    if (found != buffers_.end()) return found->second.id;
    std::vector<std::int16_t> samples;
    int rate = ClipSynth::kSampleRate;
    std::string path = soundDirectory_.empty() ? std::string() : soundDirectory_ + "/" + clip.Name() + ".wav";
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || !LoadWav(path, samples, rate)) {
        samples = ClipSynth::Generate(clip.Name(), clip.Length());
        rate = ClipSynth::kSampleRate;
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    // OpenAL copies the samples, so the vector may go out of scope afterwards.
    alBufferData(id, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
    // The length in seconds is that of the data held, not of the clip: 88200 samples at 22050 Hz
    // give 4 s. Mix uses it for looping and for start offsets.
    buffers_[clip.Name()] = {id, static_cast<float>(samples.size()) / static_cast<float>(rate)};
    return id;
}

void OpenAlOutput::PlaceListener() {
    // Forward in the first three floats, up in the last three, as AL_ORIENTATION expects. Without
    // a listener the ears sit at the origin, looking along the engine's forward axis.
    ALfloat at[6];
    ALfloat position[3] = {0, 0, 0};
    if (AudioListener* listener = AudioListener::Active()) {
        ToAl(listener->transform.Position(), position);
        ToAl(listener->transform.Forward(), at);
        ToAl(listener->transform.Up(), at + 3);
    } else {
        ToAl(Vector3::Forward(), at);
        ToAl(Vector3::Up(), at + 3);
    }
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, at);
}

void OpenAlOutput::Mix(const std::vector<AudioVoice>& voices, float) {
    alcMakeContextCurrent(context_);
    PlaceListener();
    std::set<std::uint64_t> live;
    for (const auto& v : voices) {
        if (!v.clip) continue;
        // Voices not entered here, including those without a clip, lose their source in the sweep
        // at the end.
        live.insert(v.id);
        auto it = sources_.find(v.id);
        bool fresh = it == sources_.end();
        ALuint source = 0;
        if (fresh) {
            alGenSources(1, &source);
            unsigned buffer = BufferFor(*v.clip);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            // A clip longer than what its buffer holds repeats the buffer until the mixer ends it.
            bool repeat = v.loop || v.clip->Length() > buffers_[v.clip->Name()].seconds + 0.01f;
            // A 10 s clip with 4 s of samples repeats, since 10 > 4.01; the small margin keeps
            // rounding from making a clip of equal length loop.
            alSourcei(source, AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
            it = sources_.emplace(v.id, source).first;
        }
        source = it->second;
        // There is no partial blend: 0.4 plays as plain 2D, 0.5 as fully placed. A 2D voice sits
        // at the listener itself with no rolloff, so distance never changes its gain.
        bool spatial = v.spatialBlend >= 0.5f;
        ALfloat position[3] = {0, 0, 0};
        if (spatial) ToAl(v.position, position);
        alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(source, AL_POSITION, position);
        alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, maxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, spatial ? rolloff : 0.0f);
        alSourcef(source, AL_GAIN, std::max(0.0f, v.gain));
        // OpenAL takes no pitch of 0; a stopped clip holds where it is.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (v.pitch <= 0.001f) {
            if (state == AL_PLAYING) alSourcePause(source);
            continue;
        }
        alSourcef(source, AL_PITCH, v.pitch);
        if (fresh) {
            float held = buffers_[v.clip->Name()].seconds;
            float offset = held > 0 ? static_cast<float>(std::fmod(v.time, static_cast<double>(held))) : 0.0f;
            // A paused voice is left out of the list and loses its source, so on its return it is
            // fresh again and must pick up at its own time. With 4 s of samples, time 9 starts at
            // 1 s.
            alSourcef(source, AL_SEC_OFFSET, offset);
            alSourcePlay(source);
        } else if (state == AL_PAUSED) {
            // Only a source held by a near-zero pitch resumes; one that has played to its end
            // stays stopped.
            alSourcePlay(source);
        }
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        it = sources_.erase(it);
    }
}

std::vector<std::int16_t> OpenAlOutput::RenderSamples(int frames) {
    std::vector<std::int16_t> out;
    if (!loopback_ || frames <= 0) return out;
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (!render) return out;
    // Two interleaved samples per frame, left and right: 480 frames fill 960 values.
    out.resize(static_cast<std::size_t>(frames) * 2);
    alcMakeContextCurrent(context_);
    render(device_, out.data(), frames);
    return out;
}

}  // namespace engine
