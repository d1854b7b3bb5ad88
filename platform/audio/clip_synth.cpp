/*
 * Builds mono samples from a clip's name alone. KindOf picks the shape from words in the name, and
 * a hash of the name then sets the pitch, or the decay and colour of the noise. Nothing is kept
 * between calls, so the same name and length give the same samples.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

// This is 32-bit FNV-1a. Reading bytes as unsigned char keeps the hash the same whether or not
// plain char is signed, and the multiplication wraps by the rules of unsigned arithmetic.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

bool Has(std::string_view name, std::initializer_list<std::string_view> words) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

// Clamping comes first because converting a float beyond the range of int16 is undefined. Full
// scale becomes 32000, a little under the limit of 32767.
std::int16_t ToSample(float v) {
    return static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f);
}

}  // namespace

ClipSynth::Kind ClipSynth::KindOf(std::string_view clipName) {
    // Loop words are tested first, so "GunLoop" is a Loop although it also contains "gun". Matches
    // may fall anywhere in the name: "Footsteps" is a Burst through "step".
    if (Has(clipName, {"music", "ambient", "loop", "theme"})) return Kind::Loop;
    if (Has(clipName,
            {"shot", "fire", "gun", "explo", "hit", "impact", "grenade", "bullet", "reload", "step"}))
        return Kind::Burst;
    return Kind::Tone;
}

std::vector<std::int16_t> ClipSynth::Generate(std::string_view clipName, float lengthSeconds) {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    const Kind kind = KindOf(clipName);
    const std::uint32_t hash = NameHash(clipName);
    float seconds = lengthSeconds > 0.0f ? std::min(lengthSeconds, kMaxSeconds) : 0.3f;
    // A loop is one bar the output repeats, however long the clip says it is.
    if (kind == Kind::Loop) seconds = 2.0f;
    // The default 0.3 s gives 6615 samples. A tiny positive length would round down to none, so at
    // least one is made.
    const int count = std::max(1, static_cast<int>(seconds * kSampleRate));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));

    if (kind == Kind::Burst) {
        // Its own little generator, seeded by the name: drawing from the game's generator would
        // make the game's random choices depend on which sounds played.
        std::uint32_t noise = hash | 1u;
        // Decay runs from 4 to 11 over the whole clip, whatever its length, so the last samples
        // are down to about e^-4, or 2 percent, at most.
        const float decay = 4.0f + static_cast<float>(hash % 8);
        const float smoothing = 0.15f + static_cast<float>((hash >> 8) % 70) / 100.0f;
        float low = 0;
        for (int i = 0; i < count; ++i) {
            // An xorshift state of zero would stay zero, which is why the seed has its lowest bit
            // set.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            // A one-pole low-pass: a small smoothing value follows the noise slowly and sounds
            // duller.
            low += (white - low) * smoothing;
            float t = static_cast<float>(i) / kSampleRate;
            samples[static_cast<std::size_t>(i)] = ToSample(low * 0.9f * std::exp(-decay * t / seconds));
        }
        return samples;
    }

    if (kind == Kind::Loop) {
        // Four notes of a minor arpeggio from a root picked by the name.
        static constexpr std::array<float, 4> kSteps{0, 3, 7, 12};
        const float root = 110.0f * std::pow(2.0f, static_cast<float>(hash % 12) / 12.0f);
        const int note = count / 4;
        for (int i = 0; i < count; ++i) {
            // Any samples left over from dividing count by 4 belong to the last note instead of
            // indexing past kSteps.
            int n = std::min(i / note, 3);
            float f = root * std::pow(2.0f, kSteps[static_cast<std::size_t>(n)] / 12.0f);
            float t = static_cast<float>(i) / kSampleRate;
            float inNote = static_cast<float>(i - n * note) / static_cast<float>(note);
            // Each note rises from zero over its first twentieth, 25 ms of its half second, to
            // avoid a click, then falls to 0.4 by its end.
            float env = std::min(1.0f, inNote * 20.0f) * (1.0f - 0.6f * inNote);
            samples[static_cast<std::size_t>(i)] =
                ToSample(0.35f * env * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t)));
        }
        return samples;
    }

    // Semitone steps from 220 Hz up to about 831 Hz, at hash % 24 = 23.
    const float frequency = 220.0f * std::pow(2.0f, static_cast<float>(hash % 24) / 12.0f);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float attack = std::min(1.0f, t / 0.01f);
        // Fading in over 10 ms and out over the last 50 ms keeps the tone from clicking at its
        // ends.
        float release = std::min(1.0f, (seconds - t) / 0.05f);
        samples[static_cast<std::size_t>(i)] =
            ToSample(0.5f * attack * release * std::sin(kTwoPi * frequency * t));
    }
    return samples;
}

}  // namespace engine
