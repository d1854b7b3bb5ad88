/*
 * Keeps one process-wide clock that game code reads through static getters while the engine loop
 * advances it. BeginFrame runs once per frame and derives the scaled values from the clamped step;
 * BeginFixedStep and EndFixedStep then bracket a physics step, during which DeltaTime and
 * ScaledTime answer with the fixed values instead of the frame's.
 */
#include "platform/runtime/time.h"

#include <algorithm>

#include "platform/runtime/trace.h"

namespace engine {
namespace {
struct TimeState {
    float dt = 0, unscaledDt = 0, smoothDt = 0;
    double scaled = 0, unscaled = 0;
    float scale = 1;
    float fixedDt = 0.02f;
    double fixedTime = 0;
    std::int64_t frame = 0;
    bool inFixed = false;
    float maxDt = 1.0f / 3.0f;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::DeltaTime() {
    return S().inFixed ? S().fixedDt : S().dt;
}
float Time::UnscaledDeltaTime() {
    return S().unscaledDt;
}
float Time::SmoothDeltaTime() {
    return S().smoothDt;
}
double Time::ScaledTime() {
    return S().inFixed ? S().fixedTime : S().scaled;
}
double Time::UnscaledTime() {
    return S().unscaled;
}
float Time::TimeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    scale = std::max(0.0f, scale);
    if (scale == S().scale) return;
    S().scale = scale;
    Trace::Emit("time_scale", {{"value", scale}});
}
float Time::FixedDeltaTime() {
    return S().fixedDt;
}
void Time::SetFixedDeltaTime(float step) {
    S().fixedDt = std::max(0.0001f, step);
}
float Time::FixedTime() {
    return static_cast<float>(S().fixedTime);
}
std::int64_t Time::FrameCount() {
    return S().frame;
}
bool Time::InFixedStep() {
    return S().inFixed;
}
float Time::MaximumDeltaTime() {
    return S().maxDt;
}

void Time::Driver::Reset() {
    S() = TimeState{};
}

void Time::Driver::BeginFrame(float unscaledDt) {
    auto& s = S();
    // A hitch of 0.5 s is cut to a third of a second, and both totals grow by the cut step, so
    // they can fall behind real time.
    unscaledDt = std::clamp(unscaledDt, 0.0f, s.maxDt);
    s.unscaledDt = unscaledDt;
    s.dt = unscaledDt * s.scale;
    // The first frame seeds the average; later ones move it a fifth of the way, so 0.02 followed
    // by 0.07 gives 0.03.
    s.smoothDt = s.frame == 0 ? s.dt : s.smoothDt + (s.dt - s.smoothDt) * 0.2f;
    s.unscaled += unscaledDt;
    s.scaled += s.dt;
    ++s.frame;
}

void Time::Driver::BeginFixedStep(double fixedTime) {
    S().inFixed = true;
    S().fixedTime = fixedTime;
}
void Time::Driver::EndFixedStep() {
    S().inFixed = false;
}

}  // namespace engine
