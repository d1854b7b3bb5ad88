#pragma once
// Stand-in sounds for clips that have no sound file: a tone, a noise burst or a short loop,
// chosen and tuned from the clip's name so that each clip sounds the same every run and
// different clips are told apart by ear.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class ClipSynth {
public:
    enum class Kind { Tone, Burst, Loop };

    static constexpr int kSampleRate = 22050;

    static Kind KindOf(std::string_view clipName);
    // Mono 16-bit samples at kSampleRate. A length that is not positive or not a number gets a
    // short default; long clips are cut, the output loops them.
    static std::vector<std::int16_t> Generate(std::string_view clipName, float lengthSeconds);
    static constexpr float kMaxSeconds = 4.0f;
};

}  // namespace engine
