/*
 * Plays a controller's layered state machines: each update advances the state times, fires
 * animation events, runs cross-fades and tests transitions against the parameters. Rebuild turns
 * the constant controller into run-time layers and parameters in the same order, so one index
 * serves both sides. Event handlers and state behaviours may replace the controller in the middle
 * of an update; generation_ counts the rebuilds, and the stepping methods return false once it has
 * changed, telling their callers that their layer references are dead. Cross-fade requests are
 * only queued, and StepLayer starts them.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/log.h"
#include "platform/runtime/math.h"
#include "platform/runtime/time.h"

namespace engine {

namespace {
// A fade this close to its end counts as done: frame steps add up with rounding error.
constexpr double kFadeSlack = 1e-6;
// At most this many cycles of a looping state fire their events in one frame (a very short
// state under a long frame would otherwise fire without end).
constexpr double kMaxCyclesPerFrame = 64;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// NaN reads as 0.
float Weight(float w) {
    return w >= 0.0f ? std::min(w, 1.0f) : 0.0f;
}
}  // namespace

// --- set-up ---

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Setting the same controller again is a full restart too, since Rebuild puts parameters and
    // states back to their defaults.
    controller_ = std::move(controller);
    Rebuild();
}

void Animator::Rebuild() {
    // Counted even when there is no controller, so that a step in progress notices that its layers
    // are gone.
    ++generation_;
    // In the middle of an update, a behaviour owned by these layers may be the very one calling.
    // They are parked until Update ends, as clearing them here would destroy that object while its
    // method still runs.
    if (updating_) {
        for (auto& l : layers_) retired_.push_back(std::move(l));
    }
    layers_.clear();
    parameters_.clear();
    if (!controller_) return;

    for (const auto& p : controller_->Parameters()) {
        // An Int default is rounded, so 2.6 starts as 3; a Bool or Trigger starts set for any
        // default other than 0.
        Parameter run{p.type};
        if (p.type == AnimatorParameterType::Int)
            run.number = std::round(p.defaultValue);
        else
            run.number = p.defaultValue;
        run.flag = p.defaultValue != 0.0f;
        parameters_.push_back(run);
    }

    const auto& layers = controller_->Layers();
    layers_.resize(layers.size());
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayer& desc = layers[li];
        Layer& layer = layers_[li];
        layer.weight = desc.defaultWeight;
        // With 3 states a default of 7 becomes 2 and -1 becomes 0. The check for an empty list is
        // needed because std::clamp is undefined when the upper bound, here -1, lies below the
        // lower one.
        if (!desc.states.empty())
            layer.current.state = std::clamp(desc.defaultState, 0, static_cast<int>(desc.states.size()) - 1);
        // Names are looked up once here, so the per-frame tests work on indices. A name that is
        // not found is reported but kept as a negative index: ChooseTransition passes over such a
        // destination, and Holds fails on such a parameter. The stored pointer leads into the
        // controller, which controller_ keeps alive.
        auto resolve = [&](const AnimatorTransition& t, const std::string& from) {
            Transition run{&t, desc.FindState(t.destination), {}};
            if (run.destination < 0)
                ReportOnce("state:" + t.destination, "no state '" + t.destination + "' in layer '" +
                                                         desc.name + "' (a transition from " + from + ")");
            for (const auto& c : t.conditions) {
                int p = controller_->FindParameter(c.parameter);
                if (p < 0)
                    ReportOnce("parameter:" + c.parameter, "no parameter '" + c.parameter +
                                                               "' (a transition from " + from + " tests it)");
                run.conditions.push_back({p, c.mode, c.threshold});
            }
            return run;
        };
        for (const auto& t : desc.anyStateTransitions) layer.anyState.push_back(resolve(t, "any state"));
        layer.transitions.resize(desc.states.size());
        layer.behaviours.resize(desc.states.size());
        for (std::size_t si = 0; si < desc.states.size(); ++si) {
            const AnimatorState& state = desc.states[si];
            for (const auto& t : state.transitions)
                layer.transitions[si].push_back(resolve(t, "'" + state.name + "'"));
            // The controller holds factories, which run again at every rebuild; one that returns
            // null adds no behaviour.
            for (const auto& make : state.behaviours)
                if (auto b = make()) layer.behaviours[si].push_back(std::move(b));
        }
    }
}

// The reset waits for the next enable, so parameters written while the component was disabled are
// lost to the defaults as well.
void Animator::OnEnable() {
    if (needsReset_) {
        needsReset_ = false;
        Rebuild();
    }
}

void Animator::OnDisable() {
    if (!keepStateOnDisable) needsReset_ = true;
}

// The key's prefix keeps a state and a parameter of the same name apart. Rebuild does not clear
// reported_, so a key reported under one controller stays silent under the next.
void Animator::ReportOnce(const std::string& key, const std::string& text) const {
    if (reported_.insert(key).second) Log::Warning("Animator on '" + gameObject.name + "': " + text);
}

// --- parameters ---

const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType want,
                                                   bool triggerIsBool) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        ReportOnce("parameter:" + std::string(name), "no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    const Parameter& p = parameters_[static_cast<std::size_t>(i)];
    // triggerIsBool lets SetBool and GetBool work on a Trigger too; the reverse, SetTrigger on a
    // Bool, is reported and ignored.
    bool fits = p.type == want || (triggerIsBool && p.type == AnimatorParameterType::Trigger);
    if (!fits) {
        ReportOnce("type:" + std::string(name), "parameter '" + std::string(name) + "' is of type " +
                                                    TypeName(p.type) + ", not " + TypeName(want));
        return nullptr;
    }
    return &p;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType want,
                                             bool triggerIsBool) {
    // The cast only takes back the const that std::as_const added; this overload runs on a
    // non-const animator.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, want, triggerIsBool));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Float, false)) {
        p->number = value;
        // A direct set drops the damping speed, so a later damped call starts from rest and not
        // with the momentum of an older movement.
        p->velocity = 0;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    auto* p = FindParameter(name, AnimatorParameterType::Float, false);
    if (!p) return;
    // Written as a negation so that a NaN damping time also sets the value at once. With a
    // positive damping time, a zero or negative deltaTime leaves the value as it is.
    if (!(dampTime > 0.0f)) {
        p->number = value;
        p->velocity = 0;
    } else if (deltaTime > 0.0f) {
        // velocity carries the damping speed from one call to the next, so the calls have to
        // follow each other frame by frame to give a smooth curve.
        p->number = Mathf::SmoothDamp(p->number, value, p->velocity, dampTime, deltaTime);
    }
}

// Integers share the float field with Float parameters, which lets Holds compare both in the same
// way. A float holds every integer exactly up to 16777216.
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Int, false))
        p->number = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Bool, true)) p->flag = value;
}

// The flag stays set over any number of frames until StepLayer takes a transition that tests it,
// or until ResetTrigger or SetBool clears it.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, false)) p->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, false)) p->flag = false;
}

float Animator::GetFloat(std::string_view name) const {
    auto* p = FindParameter(name, AnimatorParameterType::Float, false);
    return p ? p->number : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    auto* p = FindParameter(name, AnimatorParameterType::Int, false);
    return p ? static_cast<int>(p->number) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    auto* p = FindParameter(name, AnimatorParameterType::Bool, true);
    return p && p->flag;
}

// --- layers ---

const Animator::Layer* Animator::LayerAt(int layer) const {
    if (layer >= 0 && layer < LayerCount()) return &layers_[static_cast<std::size_t>(layer)];
    ReportOnce("layer#" + std::to_string(layer), "no layer " + std::to_string(layer));
    return nullptr;
}

Animator::Layer* Animator::MutableLayer(int layer) {
    return const_cast<Layer*>(LayerAt(layer));
}

// Take care when passing the -1 for an unknown name on to CrossFade: there it means a search
// through all layers.
int Animator::GetLayerIndex(std::string_view layerName) const {
    int i = controller_ ? controller_->FindLayer(layerName) : -1;
    if (i < 0) ReportOnce("layer:" + std::string(layerName), "no layer '" + std::string(layerName) + "'");
    return i;
}

std::string Animator::GetLayerName(int layer) const {
    return LayerAt(layer) ? controller_->Layers()[static_cast<std::size_t>(layer)].name : std::string();
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (Layer* l = MutableLayer(layer)) l->weight = Weight(weight);
}

float Animator::GetLayerWeight(int layer) const {
    const Layer* l = LayerAt(layer);
    return l ? l->weight : 0.0f;
}

// --- states ---

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer) {
    QueueCrossFade(stateName, normalizedDuration, false, layer);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer) {
    QueueCrossFade(stateName, seconds, true, layer);
}

// Only stores the request, so a second call before the layer's next step replaces the first. Layer
// -1 picks the first layer that has the state.
void Animator::QueueCrossFade(std::string_view stateName, float duration, bool fixed, int layer) {
    int state = -1;
    if (layer == -1) {
        for (int i = 0; i < LayerCount() && state < 0; ++i) {
            state = controller_->Layers()[static_cast<std::size_t>(i)].FindState(stateName);
            if (state >= 0) layer = i;
        }
    } else if (LayerAt(layer)) {
        state = controller_->Layers()[static_cast<std::size_t>(layer)].FindState(stateName);
    } else {
        return;
    }
    // A failed lookup leaves an earlier queued request in place.
    if (state < 0) {
        ReportOnce("state:" + std::string(stateName), "no state '" + std::string(stateName) + "' to fade to");
        return;
    }
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    // Negative and NaN durations both become 0, which is an immediate cut.
    double seconds = duration >= 0.0f ? duration : 0.0f;
    // A normalized duration is a fraction of the current state's length at the time of the call:
    // 0.25 during a 2 second state gives 0.5 seconds.
    if (!fixed && l.current.state >= 0)
        seconds *= controller_->Layers()[static_cast<std::size_t>(layer)]
                       .states[static_cast<std::size_t>(l.current.state)]
                       .length;
    l.pendingState = state;
    l.pendingSeconds = seconds;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
    AnimatorStateInfo info;
    const AnimatorLayer& desc = controller_->Layers()[static_cast<std::size_t>(layer)];
    info.layerName = desc.name;
    if (playing.state < 0) return info;
    const AnimatorState& s = desc.states[static_cast<std::size_t>(playing.state)];
    info.name = s.name;
    // The time is not wrapped or capped: 2.3 means 30 percent into the third cycle, and a state
    // that does not loop also runs on past 1.
    info.normalizedTime = static_cast<float>(playing.time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Layer* l = LayerAt(layer);
    return l ? Info(layer, l->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const Layer* l = LayerAt(layer);
    return l && l->transitioning ? Info(layer, l->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const Layer* l = LayerAt(layer);
    return l && l->transitioning;
}

// Unlike CrossFade, this reports only a bad layer; a missing state is a normal answer.
bool Animator::HasState(int layer, std::string_view stateName) const {
    return LayerAt(layer) && controller_->Layers()[static_cast<std::size_t>(layer)].FindState(stateName) >= 0;
}

// --- events ---

void Animator::SetEventHandler(std::string function, std::function<void()> handler) {
    SetEventHandlerTracked(std::move(function), std::move(handler), nullptr);
}

void Animator::SetEventHandlerTracked(std::string function, std::function<void()> call,
                                      std::shared_ptr<ControlBlock> life) {
    // Removing first keeps one handler per function name, and means that an empty call simply
    // unregisters it. It must come before function is moved from.
    RemoveEventHandler(function);
    if (call) handlers_.push_back({std::move(function), std::move(call), std::move(life)});
}

void Animator::RemoveEventHandler(std::string_view function) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.function == function; });
}

// Returns false only when the handler caused a rebuild. A missing handler or a handler whose
// component is gone lets playback go on.
bool Animator::FireEvent(const std::string& function) {
    std::uint64_t generation = generation_;
    for (const auto& h : handlers_) {
        if (h.function != function) continue;
        if (h.life && !h.life->target) return true;  // its component is gone
        auto call = h.call;                          // the handler may replace itself
        call();
        // Returning straight after the call also means that the loop never goes on over a
        // handlers_ list the handler has changed.
        return generation == generation_;
    }
    ReportOnce("event:" + function, "no handler for animation event '" + function + "'");
    return true;
}

// --- the update ---

void Animator::Update() {
    if (!controller_ || layers_.empty()) return;
    // A negative speed counts as 0, so the animator as a whole can pause but not run backwards.
    float dt = Time::DeltaTime() * (speed > 0.0f ? speed : 0.0f);
    // A callback may replace the controller; the one being played lives until the update ends.
    auto playing = controller_;
    // While this is set, Rebuild parks old layers in retired_; they are destroyed below, when no
    // callback is running any more.
    updating_ = true;
    // Layers built during this loop are not stepped now; they start with the next Update.
    for (int i = 0; i < LayerCount(); ++i)
        if (!StepLayer(i, dt)) break;
    updating_ = false;
    retired_.clear();
}

// The order is: late enter call, queued fade, time, then either the running fade or the transition
// tests. Transitions are not tested during a fade, so a trigger set meanwhile waits for its end.
// After a false result from any call, layer must not be touched again.
bool Animator::StepLayer(int index, float dt) {
    Layer& layer = layers_[static_cast<std::size_t>(index)];
    if (layer.current.state < 0) return true;
    // The default state gets its enter call here, on the first step, because Rebuild itself calls
    // no behaviours.
    if (!layer.entered) {
        layer.entered = true;
        if (!Notify(index, layer.current, true)) return false;
    }
    if (layer.pendingState >= 0) {
        int state = layer.pendingState;
        // Cleared before the fade begins, so that a CrossFade made from one of its callbacks is
        // kept for the next step.
        layer.pendingState = -1;
        // Asking again for the state already being faded to is dropped; otherwise a caller that
        // repeats CrossFade every frame would restart the fade each time and it would never end.
        bool already = layer.transitioning && layer.next.state == state;
        if (!already && !BeginTransition(index, state, layer.pendingSeconds)) return false;
    }
    double previous = layer.current.time;
    if (!Advance(index, layer.current, dt)) return false;
    if (layer.transitioning) {
        if (!Advance(index, layer.next, dt)) return false;
        // Fades run on the scaled time: at speed 2 a fade of 0.4 seconds takes 0.2 seconds of game
        // time.
        layer.fadeElapsed += dt;
        if (layer.fadeElapsed + kFadeSlack >= layer.fadeDuration) return FinishTransition(index);
        return true;
    }
    const Transition* t = ChooseTransition(index, previous);
    if (!t) return true;
    // Taking a transition uses up the triggers it tests, whatever the mode; other triggers stay
    // set. Layers step in order, so a later layer no longer sees a trigger used by an earlier one.
    for (const auto& c : t->conditions)
        if (c.parameter >= 0 &&
            parameters_[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            parameters_[static_cast<std::size_t>(c.parameter)].flag = false;
    double seconds = t->source->duration;
    if (!t->source->fixedDuration)
        seconds *= controller_->Layers()[static_cast<std::size_t>(index)]
                       .states[static_cast<std::size_t>(layer.current.state)]
                       .length;
    return BeginTransition(index, t->destination, seconds);
}

// Time is counted in cycles of the state: 0.1 seconds in a 2 second state at speed 1 adds 0.05.
// The whole part is the number of cycles completed.
bool Animator::Advance(int layer, Playing& playing, float dt) {
    const AnimatorState& s = controller_->Layers()[static_cast<std::size_t>(layer)]
                                 .states[static_cast<std::size_t>(playing.state)];
    double from = playing.time;
    bool fresh = playing.fresh;
    // Cleared even if the layer is muted, so an event at the very start is not made up for when
    // the weight rises later.
    playing.fresh = false;
    playing.time += static_cast<double>(dt) * s.speed / s.length;
    double to = playing.time;
    // The first layer fires its events at any weight; the layers above it are silent at weight 0,
    // though their time still runs.
    if (s.events.empty() || (layer > 0 && layers_[static_cast<std::size_t>(layer)].weight <= 0.0f))
        return true;

    // An event at normalized time e of cycle k sits at k + e; fire those in (from, to],
    // and one at the very start of a state just entered.
    double firstCycle = s.loop ? std::max(std::floor(from), std::floor(to) - kMaxCyclesPerFrame) : 0.0;
    // Going from 1.9 to 2.1 in a looping state visits cycles 1 and 2, so events at 0.95 and 0.05
    // fire at 1.95 and 2.05. A state that does not loop has cycle 0 only. When the cap applies,
    // the earliest cycles are the ones dropped.
    double lastCycle = s.loop ? std::floor(to) : 0.0;
    for (double k = firstCycle; k <= lastCycle; ++k) {
        for (const auto& e : s.events) {
            double at = k + e.normalizedTime;
            if ((at > from || (fresh && at >= from)) && at <= to)
                if (!FireEvent(e.function)) return false;
        }
    }
    return true;
}

// A layer holds two states at most, so a fade still running is completed first: its target becomes
// current, and the old state gets its exit call before the new one is entered.
bool Animator::BeginTransition(int layer, int state, double seconds) {
    if (layers_[static_cast<std::size_t>(layer)].transitioning && !FinishTransition(layer)) return false;
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    l.next = Playing{state, 0.0, true};
    l.transitioning = true;
    l.fadeElapsed = 0;
    l.fadeDuration = seconds > 0 ? seconds : 0.0;
    // next is filled in before the call, so the behaviour already sees the transition. With a zero
    // duration the fade ends right here, and enter still comes before the old state's exit.
    if (!Notify(layer, l.next, true)) return false;
    if (l.fadeDuration <= 0) return FinishTransition(layer);
    return true;
}

bool Animator::FinishTransition(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (!l.transitioning) return true;
    // Copied because the slot is overwritten before the exit call. OnStateExit therefore finds the
    // new state as the current one, while its info describes the state that was left.
    Playing left = l.current;
    l.current = l.next;
    l.next = Playing{};
    l.transitioning = false;
    return Notify(layer, left, false);
}

bool Animator::Notify(int layer, const Playing& playing, bool enter) {
    const auto& list =
        layers_[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(playing.state)];
    if (list.empty()) return true;
    AnimatorStateInfo info = Info(layer, playing);
    std::uint64_t generation = generation_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        StateBehaviour* b = list[i].get();
        if (enter)
            b->OnStateEnter(*this, info, layer);
        else
            b->OnStateExit(*this, info, layer);
        // After a rebuild, list belongs to a retired layer, so the remaining behaviours are not
        // called.
        if (generation != generation_) return false;
    }
    return true;
}

// The first match wins, with any-state transitions ahead of the state's own. An any-state
// transition does not re-enter the current state, or it could restart it every time its conditions
// held; a state's own transition may lead back to itself.
const Animator::Transition* Animator::ChooseTransition(int index, double previousTime) const {
    const Layer& layer = layers_[static_cast<std::size_t>(index)];
    for (const auto& t : layer.anyState)
        if (t.destination >= 0 && t.destination != layer.current.state && Holds(t, index, previousTime))
            return &t;
    for (const auto& t : layer.transitions[static_cast<std::size_t>(layer.current.state)])
        if (t.destination >= 0 && Holds(t, index, previousTime)) return &t;
    return nullptr;
}

bool Animator::Holds(const Transition& t, int index, double previousTime) const {
    const Layer& layer = layers_[static_cast<std::size_t>(index)];
    if (t.source->hasExitTime) {
        const AnimatorLayer& desc = controller_->Layers()[static_cast<std::size_t>(index)];
        bool loop = desc.states[static_cast<std::size_t>(layer.current.state)].loop;
        double now = layer.current.time;
        double exit = t.source->exitTime;
        // For an exit time of 0.75 on a looping state, a step from 0.7 to 1.1 leaves a fraction of
        // only 0.1, but the whole part rose from 0 to 1, so the point was passed. An exit time of
        // 2.5 is met once, after two and a half cycles.
        bool reached = (!loop || exit >= 1.0)
                           ? now >= exit
                           // Below 1 on a looping state: at that point of every cycle.
                           : (now - std::floor(now) >= exit || std::floor(now) > std::floor(previousTime));
        if (!reached) return false;
    }
    // All conditions must hold; with none listed, the exit time alone decides, and without that
    // either the transition is taken at once.
    for (const auto& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Parameter& p = parameters_[static_cast<std::size_t>(c.parameter)];
        bool isFlag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
        // Flags read as 1 or 0, so every mode works on every parameter type: Equals with threshold
        // 1 matches a Bool that is set.
        float v = isFlag ? (p.flag ? 1.0f : 0.0f) : p.number;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.0f;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
