#pragma once
// Sound through OpenAL Soft: every voice the mixer reports gets an OpenAL source, 3D ones at
// their object's position with distance fall-off and 2D ones on the listener, whose ears follow
// the active AudioListener. A clip plays from `<soundDirectory>/<name>.wav` when that file
// exists, otherwise from a sound generated for its name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenAlOutput : public AudioOutput {
public:
    // The default sound device; null, with one log line, when there is none (OpenAL Soft does
    // not fall back to silence by itself).
    static std::unique_ptr<OpenAlOutput> OpenDevice(std::string soundDirectory = {});
    // A device that renders into memory on request (RenderSamples), with no clock and no sound
    // card; null when the loopback extension is missing.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate = 44100,
                                                      std::string soundDirectory = {});
    ~OpenAlOutput() override;

    void Mix(const std::vector<AudioVoice>& voices, float dt) override;
    // Interleaved stereo (left, right), `frames` frames; loopback devices only.
    std::vector<std::int16_t> RenderSamples(int frames);
    std::size_t SourceCount() const { return sources_.size(); }

    // Distance fall-off of 3D sources: full volume within the reference distance, halving
    // (roughly) with each doubling beyond it, flat after the maximum distance.
    float referenceDistance = 2.0f;
    float maxDistance = 120.0f;
    float rolloff = 1.0f;

private:
    OpenAlOutput(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback,
                 std::string soundDirectory);
    unsigned BufferFor(const AudioClip& clip);
    void PlaceListener();

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    bool loopback_;
    std::string soundDirectory_;
    struct Buffer {
        unsigned id;
        float seconds;  // what the buffer holds, which may be less than the clip's length
    };
    std::map<std::string, Buffer> buffers_;      // by clip name
    std::map<std::uint64_t, unsigned> sources_;  // by voice id
};

}  // namespace engine
