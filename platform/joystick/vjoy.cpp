/*
 * Turns the stack of switched-on steering controls into two axis values. Add and Remove keep the
 * stack, and both getters ask Driver for the newest control with a non-zero reading at the moment
 * of the call. Only the eased pair is carried from frame to frame: Tick moves it in the
 * BeforeUpdate phase, and GetAxis returns it when a digital control, or none, drives the axes.
 */
#include "platform/joystick/vjoy.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/input/world_service.h"
#include "platform/joystick/vjoy_source.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace engine {

namespace {

constexpr float kEaseRate = 3.0f;  // units per unscaled second

struct VJoyState {
    std::vector<Ref<VJoySource>> sources;  // oldest first
    Vector2 eased;
    std::set<std::string, std::less<>> unknownAxes;  // logged once each
};

// NaN or an infinity reads as 0, so an axis with a broken reading counts as unused in Driver.
float Clean(float v) {
    return std::isfinite(v) ? Mathf::Clamp(v, -1.0f, 1.0f) : 0.0f;
}

Vector2 AxesOf(const VJoySource& s) {
    Vector2 a = s.Axes();
    return {Clean(a.x), Clean(a.y)};
}

VJoySource* Driver(VJoyState& s) {
    for (auto it = s.sources.rbegin(); it != s.sources.rend(); ++it) {
        VJoySource* src = it->Get();
        // A control at rest is passed over, so an idle stick on top does not block the keys held
        // beneath it.
        if (src && src->IsActiveAndEnabled() && AxesOf(*src) != Vector2{}) return src;
    }
    return nullptr;
}

float Ease(float current, float target, float step) {
    // Turning from 0.6 towards -1 with a step of 0.05 gives -0.05 at once, not 0.55. A target of 0
    // is no flip, so letting go still eases back.
    if (current != 0 && target != 0 && (current > 0) != (target > 0)) current = 0;
    return Mathf::MoveTowards(current, target, step);
}

void Tick(VJoyState& s) {
    std::erase_if(s.sources, [](const Ref<VJoySource>& r) { return !r; });
    VJoySource* src = Driver(s);
    Vector2 raw = src ? AxesOf(*src) : Vector2{};
    if (src && !src->Digital()) {
        // Keeping the analogue value here lets the axis glide to 0 from it once the control is let
        // go, instead of jumping.
        s.eased = raw;
        return;
    }
    float step = kEaseRate * Time::UnscaledDeltaTime();
    s.eased = {Ease(s.eased.x, raw.x, step), Ease(s.eased.y, raw.y, step)};
}

VJoyState& State() {
    static detail::WorldService<VJoyState> service(ServicePhase::BeforeUpdate, &Tick);
    return service.Get();
}

// 0 for "Horizontal", 1 for "Vertical", -1 (logged once) for anything else.
int AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    auto& s = State();
    if (s.unknownAxes.insert(std::string(name)).second)
        Log::Error("VJoy: there is no axis '" + std::string(name) +
                   "' (only Horizontal and Vertical); it reads 0");
    return -1;
}

}  // namespace

float VJoy::GetAxisRaw(std::string_view name) {
    int axis = AxisIndex(name);
    if (axis < 0) return 0.0f;
    VJoySource* src = Driver(State());
    if (!src) return 0.0f;
    Vector2 a = AxesOf(*src);
    return axis == 0 ? a.x : a.y;
}

float VJoy::GetAxis(std::string_view name) {
    int axis = AxisIndex(name);
    if (axis < 0) return 0.0f;
    VJoyState& s = State();
    VJoySource* src = Driver(s);
    if (src && !src->Digital()) {
        Vector2 a = AxesOf(*src);
        return axis == 0 ? a.x : a.y;
    }
    return axis == 0 ? s.eased.x : s.eased.y;
}

VJoySource* VJoy::ActiveSource() {
    return Driver(State());
}

void VJoy::Add(VJoySource& source) {
    auto& sources = State().sources;
    // Taken out first, so that a control added twice is in the stack once, at the newest end.
    std::erase_if(sources, [&](const Ref<VJoySource>& r) { return r.Get() == &source; });
    sources.emplace_back(&source);
}

void VJoy::Remove(VJoySource& source) {
    std::erase_if(State().sources, [&](const Ref<VJoySource>& r) { return !r || r.Get() == &source; });
}

}  // namespace engine
