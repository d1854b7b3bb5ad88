#pragma once
// The description an animator plays, built in code: named parameters, weighted layers of
// states with lengths and events, and transitions between them driven by conditions on the
// parameters and the source state's exit time. One controller is shared by every animator
// that plays it and must not change once handed to one.
//
//   auto body = std::make_shared<AnimatorController>("Body");
//   body->AddParameter("Jump", AnimatorParameterType::Trigger);
//   auto& base = body->AddLayer("Base Layer");
//   auto& idle = base.AddState("Idle", 2.0f).SetLoop(true);
//   base.AddState("Jump", 0.8f).AddTransition("Idle").SetExitTime(1.0f);
//   idle.AddTransition("Jump").If("Jump").SetDuration(0.1f);

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/state_behaviour.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;         // in the source state's normalized time
    float duration = 0.25f;     // of the cross-fade
    bool fixedDuration = true;  // seconds; otherwise a fraction of the source state's length

    AnimatorTransition& If(std::string parameter);  // a bool or trigger is set
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& IfGreater(std::string parameter, float threshold);
    AnimatorTransition& IfLess(std::string parameter, float threshold);
    AnimatorTransition& IfEquals(std::string parameter, int value);
    AnimatorTransition& IfNotEqual(std::string parameter, int value);
    AnimatorTransition& SetExitTime(float normalizedTime);
    AnimatorTransition& SetDuration(float seconds);
    AnimatorTransition& SetNormalizedDuration(float fraction);
};

// Calls the handler registered under `function` on the animator when the state's
// normalized time passes `normalizedTime` (in every cycle of a looping state).
struct AnimationEvent {
    float normalizedTime = 0;
    std::string function;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one cycle; a state without motion lasts a second
    float speed = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::deque<AnimatorTransition> transitions;  // tried in order; the first that holds is taken
    std::vector<std::function<std::unique_ptr<StateBehaviour>()>> behaviours;

    AnimatorState& SetLength(float seconds);
    AnimatorState& SetSpeed(float s);
    AnimatorState& SetLoop(bool on);
    AnimatorState& AddEvent(float normalizedTime, std::string function);
    AnimatorTransition& AddTransition(std::string destination);
    // Every animator playing the controller gets its own T, made from copies of `args`.
    template <class T, class... A>
    AnimatorState& AddBehaviour(A&&... args) {
        behaviours.push_back([... a = std::forward<A>(args)] { return std::make_unique<T>(a...); });
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    std::deque<AnimatorState> states;                    // a deque, so references from AddState stay good
    std::deque<AnimatorTransition> anyStateTransitions;  // tried before the current state's
    int defaultState = 0;

    // The first state added is the default one.
    AnimatorState& AddState(std::string stateName, float length = 1);
    AnimatorTransition& AddAnyStateTransition(std::string destination);
    AnimatorLayer& SetDefaultState(std::string_view stateName);
    int FindState(std::string_view stateName) const;  // -1 when there is none
};

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float defaultValue;
    };

    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // The first layer is the base layer; later ones start at their default weight.
    AnimatorLayer& AddLayer(std::string name, float defaultWeight = 1);

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::deque<AnimatorLayer>& Layers() const { return layers_; }
    int FindParameter(std::string_view name) const;  // -1 when there is none
    int FindLayer(std::string_view name) const;

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::deque<AnimatorLayer> layers_;
};

}  // namespace engine
