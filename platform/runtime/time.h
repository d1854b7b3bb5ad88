#pragma once
// Frame time, scaled and unscaled game time, the time scale and the physics step.

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();  // scaled; 0 at time scale 0
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();  // scaled, smoothed over recent frames
    static double ScaledTime();      // scaled seconds since start, across scenes
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0; traced when it changes
    static float FixedDeltaTime();          // the physics step, in scaled seconds
    static void SetFixedDeltaTime(float step);
    static float FixedTime();  // scaled time of the current physics step
    static std::int64_t FrameCount();
    static bool InFixedStep();
    static float MaximumDeltaTime();

    // Driven by the engine's frame loop.
    struct Driver {
        static void Reset();
        static void BeginFrame(float unscaledDt);
        static void BeginFixedStep(double fixedTime);
        static void EndFixedStep();
    };
};

}  // namespace engine
