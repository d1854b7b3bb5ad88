/*
 * Draws random integers, floats and vectors from one shared xoshiro256** state. They all go
 * through Next, so the order of calls decides what each caller gets. Until Seed is called the
 * state comes from seed 0, so unseeded runs repeat the same sequence.
 */
#include "platform/runtime/random.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct Generator {
    std::uint64_t s[4];
    // Drawing leaves this alone, so reseeding with CurrentSeed restarts the sequence from its
    // beginning.
    std::uint64_t seed = 0;
    void Seed(std::uint64_t value) {
        seed = value;
        std::uint64_t z = value;
        // The mixing is one-to-one and z differs for each word, so at most one word is 0. An
        // all-zero state would yield 0 forever.
        for (auto& word : s) {
            z += 0x9e3779b97f4a7c15ULL;
            std::uint64_t x = z;
            x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
            x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
            word = x ^ (x >> 31);
        }
    }
    // k must be 1 to 63; at 0 the right shift would be by 64, which is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] changes; the updates below also depend on their order.
        std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
Generator& Gen() {
    static Generator g = [] {
        Generator x;
        x.Seed(0);
        return x;
    }();
    return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Gen().Seed(seed);
}
std::uint64_t Random::CurrentSeed() {
    return Gen().seed;
}
std::uint64_t Random::NextBits() {
    return Gen().Next();
}

int Random::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    // Widened first, because hiExclusive - lo can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
    // Rejection keeps every value equally likely.
    std::uint64_t threshold = (0 - span) % span;
    // The threshold is 2^64 mod span. For a span of 10 it is 6, so draws 0 to 5 are thrown away
    // and the rest split evenly over the ten remainders.
    for (;;) {
        std::uint64_t r = Gen().Next();
        if (r >= threshold) return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
    }
}

// A float holds 24 bits exactly, so the largest draw, 16777215, divides to exactly 1.
float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends can be drawn.
    return static_cast<float>(Gen().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // About half the cube lies in the sphere, so the number of draws varies. Braces fix the
        // order x, y, z, which keeps a seed repeatable.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        // Points within 0.01 of the centre are redrawn, as their length is too small to divide by
        // reliably.
        if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
    }
}

}  // namespace engine
