/*
 * Builds the description that animators play through chained calls: a controller creates layers, a
 * layer creates states, and states and layers create transitions, handed back by reference for
 * further setup. These elements are only ever appended to deques, so references given out earlier
 * survive later additions. Setters clamp times and fractions as they are stored, and lookups
 * search in order by exact name. Destinations and condition parameters are kept as plain names and
 * not checked here, so a transition may name a state that is added later.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace engine {

namespace {
// Chained calls add up: IfGreater("Speed", 1) followed by IfLess("Speed", 3) leaves two entries
// that together ask for a value between 1 and 3.
AnimatorTransition& AddCondition(AnimatorTransition& t, ConditionMode mode, std::string parameter,
                                 float threshold) {
    t.conditions.push_back({mode, std::move(parameter), threshold});
    return t;
}
}  // namespace

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    return AddCondition(*this, ConditionMode::If, std::move(parameter), 0);
}
AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    return AddCondition(*this, ConditionMode::IfNot, std::move(parameter), 0);
}
AnimatorTransition& AnimatorTransition::IfGreater(std::string parameter, float threshold) {
    return AddCondition(*this, ConditionMode::Greater, std::move(parameter), threshold);
}
AnimatorTransition& AnimatorTransition::IfLess(std::string parameter, float threshold) {
    return AddCondition(*this, ConditionMode::Less, std::move(parameter), threshold);
}
AnimatorTransition& AnimatorTransition::IfEquals(std::string parameter, int value) {
    // Thresholds are floats, which hold every whole number exactly only up to 16,777,216;
    // 16,777,217 is stored as 16,777,216.
    return AddCondition(*this, ConditionMode::Equals, std::move(parameter), static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::IfNotEqual(std::string parameter, int value) {
    return AddCondition(*this, ConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
}

AnimatorTransition& AnimatorTransition::SetExitTime(float normalizedTime) {
    hasExitTime = true;
    // Written as >= so that NaN, which fails the comparison, becomes 0 just as negative values do.
    exitTime = normalizedTime >= 0.0f ? normalizedTime : 0.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::SetDuration(float seconds) {
    duration = seconds >= 0.0f ? seconds : 0.0f;
    // The number and its unit are set together, so whichever of this and SetNormalizedDuration is
    // called last decides both.
    fixedDuration = true;
    return *this;
}

AnimatorTransition& AnimatorTransition::SetNormalizedDuration(float fraction) {
    duration = fraction >= 0.0f ? fraction : 0.0f;
    // For a source state 2 s long, a fraction of 0.25 means a fade of 0.5 s.
    fixedDuration = false;
    return *this;
}

AnimatorState& AnimatorState::SetLength(float seconds) {
    // NaN fails this test as well and takes the fallback, so the length is above 0 after every
    // call.
    if (seconds > 0.0f) {
        length = seconds;
    } else {
        Log::Warning("Animator state '" + name + "': a length must be positive; using 1 s");
        length = 1.0f;
    }
    return *this;
}

AnimatorState& AnimatorState::SetSpeed(float s) {
    speed = s >= 0.0f ? s : 0.0f;
    return *this;
}

AnimatorState& AnimatorState::SetLoop(bool on) {
    loop = on;
    return *this;
}

AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string function) {
    // NaN has to go before the search below, which relies on times that can be ordered.
    AnimationEvent e{normalizedTime >= 0.0f ? normalizedTime : 0.0f, std::move(function)};
    // Kept in time order, so events passed in one frame fire in the order they are placed.
    auto at = std::upper_bound(events.begin(), events.end(), e.normalizedTime,
                               [](float t, const AnimationEvent& other) { return t < other.normalizedTime; });
    // The search stops at the first later event, so equal times keep the order of the calls: with
    // events at 0.2 and 0.5, another one at 0.5 goes last.
    events.insert(at, std::move(e));
    return *this;
}

AnimatorTransition& AnimatorState::AddTransition(std::string destination) {
    // Until the caller says otherwise, the new transition has no conditions and no exit time and
    // fades over 0.25 s.
    transitions.emplace_back().destination = std::move(destination);
    return transitions.back();
}

AnimatorState& AnimatorLayer::AddState(std::string stateName, float length) {
    auto& s = states.emplace_back();
    s.name = std::move(stateName);
    // Called after the name is set, because the warning for a bad length quotes it.
    s.SetLength(length);
    return s;
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination) {
    anyStateTransitions.emplace_back().destination = std::move(destination);
    return anyStateTransitions.back();
}

AnimatorLayer& AnimatorLayer::SetDefaultState(std::string_view stateName) {
    // The state must already have been added; an unknown name leaves the earlier default in place.
    int i = FindState(stateName);
    if (i < 0)
        Log::Warning("Animator layer '" + name + "': no state '" + std::string(stateName) + "' to start in");
    else
        defaultState = i;
    return *this;
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    // The first declaration wins: its type and default value stay, and no second entry is
    // appended.
    if (FindParameter(name) >= 0) {
        Log::Warning("Animator controller '" + name_ + "': parameter '" + name + "' is declared twice");
        return *this;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float defaultWeight) {
    // Appended before the weight is worked out, so a size of 1 below means this is the base layer,
    // which gets weight 1 whatever was passed. A later layer given 1.5 gets 1.
    auto& layer = layers_.emplace_back();
    layer.name = std::move(name);
    // NaN and negative weights read as 0.
    layer.defaultWeight =
        layers_.size() == 1 ? 1.0f : (defaultWeight >= 0.0f ? std::min(defaultWeight, 1.0f) : 0.0f);
    return layer;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
