#pragma once
// The engine's one seeded generator. Integer ranges exclude the upper bound, float
// ranges include it; every random choice of the game goes through here.

#include <cstdint>

#include "platform/runtime/math.h"

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // [lo, hi) for integers; lo when hi <= lo.
    static int Range(int lo, int hiExclusive);
    // [lo, hi] for floats.
    static float Range(float lo, float hi);
    // [0, 1].
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static std::uint64_t NextBits();
};

}  // namespace engine
