#pragma once
// Plays an AnimatorController on its object: holds the parameter values, moves each layer
// through its states on scaled time (times `speed`), takes transitions whose conditions
// hold, cross-fades on request, tells state behaviours when their states are entered and
// left, and calls the handlers registered for the states' animation events.
//
// Animation events reach the object through handlers registered on its animator by name,
// usually by a component of the same object in its Awake:
//   GetComponent<Animator>()->SetEventHandler("BombButtonPress", *this, &BombPlanting::OnKeyPress);
// Events fire from the base layer and from other layers while their weight is above 0.
//
// Unknown parameter, state, layer or event names do nothing and are logged once per name
// on each animator.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_state_info.h"
#include "platform/animation/state_behaviour.h"
#include "platform/runtime/game_object.h"

namespace engine {

class Animator : public Behaviour {
public:
    float speed = 1;  // multiplies scaled time; below 0 counts as 0
    // Off: disabling the animator (or its object) returns it to its default states and
    // parameter values when it is enabled again, as a pooled object expects.
    bool keepStateOnDisable = false;

    // Starts every layer in its default state; the states are entered on the next update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // --- Parameters ---
    void SetFloat(std::string_view name, float value);
    // Eases toward `value`, reaching it in about `dampTime` seconds of `deltaTime` steps.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);  // also sets or clears a trigger
    // Stays set until a transition that tests it is taken, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also reads a trigger

    // --- Layers ---
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
    std::string GetLayerName(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]
    float GetLayerWeight(int layer) const;

    // --- States ---
    // Fades into the state over a fraction of the current state's length, or over seconds.
    // It starts at the animator's next update. Layer -1 means the first layer that has it.
    // A fade into the current state restarts it; one into the state already being faded
    // into changes nothing.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1);
    // During a transition the current state is the one being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;

    // The first state behaviour of type T this animator made, or null.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& layer : layers_)
            for (const auto& state : layer.behaviours)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // --- Animation events ---
    // Replaces any handler of that name. The caller keeps what `handler` captures alive.
    void SetEventHandler(std::string function, std::function<void()> handler);
    // A member of an engine object: skipped once the object is destroyed.
    template <class T>
    void SetEventHandler(std::string function, T& target, void (T::*method)()) {
        T* self = &target;
        SetEventHandlerTracked(
            std::move(function), [self, method] { (self->*method)(); }, LifeOf(target));
    }
    void RemoveEventHandler(std::string_view function);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Condition {
        int parameter;  // -1: unknown, never holds
        ConditionMode mode;
        float threshold;
    };
    struct Transition {
        const AnimatorTransition* source;
        int destination;  // -1: unknown, never taken
        std::vector<Condition> conditions;
    };
    struct Playing {
        int state = -1;
        double time = 0;    // normalized
        bool fresh = true;  // not yet advanced: events at its very start are still due
    };
    struct Layer {
        float weight = 1;
        Playing current, next;
        bool transitioning = false;
        bool entered = false;  // the default state has heard OnStateEnter
        double fadeElapsed = 0, fadeDuration = 0;
        int pendingState = -1;  // a cross-fade asked for since the last update
        double pendingSeconds = 0;
        std::vector<std::vector<Transition>> transitions;  // per state
        std::vector<Transition> anyState;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
    };
    struct Parameter {
        AnimatorParameterType type;
        float number = 0;    // floats and ints
        bool flag = false;   // bools and triggers
        float velocity = 0;  // of a damped float
    };
    struct Handler {
        std::string function;
        std::function<void()> call;
        std::shared_ptr<ControlBlock> life;  // set for tracked handlers
    };

    template <class T>
    static std::shared_ptr<ControlBlock> LifeOf(T& target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object&>(target).Control();
        else
            return nullptr;
    }
    void SetEventHandlerTracked(std::string function, std::function<void()> call,
                                std::shared_ptr<ControlBlock> life);

    void Rebuild();
    Parameter* FindParameter(std::string_view name, AnimatorParameterType want, bool triggerIsBool);
    const Parameter* FindParameter(std::string_view name, AnimatorParameterType want,
                                   bool triggerIsBool) const;
    Layer* MutableLayer(int layer);
    const Layer* LayerAt(int layer) const;
    void QueueCrossFade(std::string_view stateName, float duration, bool fixed, int layer);
    void ReportOnce(const std::string& key, const std::string& text) const;

    // Each returns false when a callback replaced the controller: the update must stop.
    bool StepLayer(int index, float dt);
    bool Advance(int layer, Playing& playing, float dt);
    bool BeginTransition(int layer, int state, double seconds);
    bool FinishTransition(int layer);
    bool Notify(int layer, const Playing& playing, bool enter);
    bool FireEvent(const std::string& function);
    const Transition* ChooseTransition(int layer, double previousTime) const;
    bool Holds(const Transition& t, int layer, double previousTime) const;
    AnimatorStateInfo Info(int layer, const Playing& playing) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    std::vector<Handler> handlers_;
    // Layers replaced while a callback of theirs runs; freed when the update ends.
    std::vector<Layer> retired_;
    mutable std::set<std::string> reported_;
    std::uint64_t generation_ = 0;  // bumped whenever the runtime is rebuilt
    bool needsReset_ = false;
    bool updating_ = false;
};

}  // namespace engine
