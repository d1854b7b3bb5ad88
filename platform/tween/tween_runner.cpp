/*
 * Moves the running world's tweens forward once a frame and hands their eased values to setters.
 * Ending or killing a tween only marks it dead; the erasing waits until no pass over the list is
 * under way. Tweens added by callbacks during a pass gather in a second list that joins the main
 * one afterwards.
 */
#include "platform/tween/tween_runner.h"

#include <cmath>
#include <memory>

#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace engine::detail {
namespace {
// Frame steps add up with rounding error; an end this close counts as reached.
constexpr double kEndSlack = 1e-5;

// Held weakly: the strong reference lives in the service's lambda, so this expires once that
// world's services are dropped and the next Get can build a fresh runner.
std::weak_ptr<TweenRunner>& CurrentRunner() {
    static std::weak_ptr<TweenRunner> runner;
    return runner;
}
}  // namespace

TweenRunner* TweenRunner::Get(bool create) {
    if (!World::Exists()) return nullptr;
    auto runner = CurrentRunner().lock();
    if (!runner && create) {
        runner = std::make_shared<TweenRunner>();
        CurrentRunner() = runner;
        World::Current().AddService(ServicePhase::BeforeUpdate, [runner] { runner->Advance(); });
    }
    return runner.get();
}

std::uint64_t TweenRunner::Add(TweenData data) {
    // Ids run on across worlds so that a stale handle never names a newer tween.
    static std::uint64_t nextId = 0;
    data.id = ++nextId;
    std::uint64_t id = data.id;
    (advancing_ ? started_ : tweens_).push_back(std::move(data));
    return id;
}

TweenData* TweenRunner::Find(std::uint64_t id) {
    if (id == 0) return nullptr;
    for (auto* list : {&started_, &tweens_})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->id == id) return it->dead ? nullptr : &*it;
    return nullptr;
}

void TweenRunner::Kill(std::uint64_t id) {
    if (TweenData* t = Find(id)) t->dead = true;
    // Erasing during a pass would shift elements under the loop in Advance, so there the flag
    // alone counts until its own Compact.
    if (!advancing_) Compact();
}

void TweenRunner::KillAll(const GameObject& target) {
    for (auto* list : {&tweens_, &started_})
        for (auto& t : *list)
            if (t.owner.Get() == &target) t.dead = true;
    if (!advancing_) Compact();
}

int TweenRunner::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &started_})
        for (const auto& t : *list)
            if (!t.dead && (!t.owned || t.owner)) ++n;
    return n;
}

void TweenRunner::Advance() {
    advancing_ = true;
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    for (auto& t : tweens_)
        if (!t.dead) Step(t, t.ignoreTimeScale ? unscaled : scaled);
    advancing_ = false;
    Compact();
    // These get their first step next frame. One killed while waiting moves over still marked
    // dead, and the next Compact erases it.
    for (auto& t : started_) tweens_.push_back(std::move(t));
    started_.clear();
}

void TweenRunner::Step(TweenData& t, double dt) {
    if (t.owned && !t.owner) {
        t.dead = true;
        return;
    }
    t.elapsed += dt;
    if (t.elapsed + kEndSlack < t.delay) return;
    if (!t.begun) {
        t.begun = true;
        // Read after the delay, so the tween starts from wherever the target is by then.
        if (t.begin) t.from = t.begin();
    }
    double active = std::max(0.0, t.elapsed - t.delay);
    bool pingPong = t.loop == LoopType::PingPong && t.duration > 0;
    bool forever = pingPong && t.loopCount <= 0;
    double legs = pingPong ? 2.0 * t.loopCount : 1.0;
    // A ping-pong of 2 trips at 0.5 s a leg has 4 legs and ends at 2 s. A zero duration also ends
    // here, before the divisions below.
    if (!forever && active + kEndSlack >= legs * t.duration) {
        // The end value itself, not the curve's float at 1.
        t.setter(pingPong ? t.from : t.to);
        if (t.dead) return;  // the setter killed it
        t.dead = true;
        if (t.onComplete) {
            // The tween is already dead, so Find no longer returns it to the callback.
            auto done = std::move(t.onComplete);
            done();
        }
        return;
    }
    // With a duration of 2, active 2.5 gives leg 1 and local 0.25; odd legs run back, so the ease
    // is read at 0.75.
    double leg = std::floor(active / t.duration);
    float local = static_cast<float>((active - leg * t.duration) / t.duration);
    bool back = std::fmod(leg, 2.0) >= 1.0;
    float eased = EvaluateEase(t.ease, back ? 1.0f - local : local);
    t.setter(Vector3::LerpUnclamped(t.from, t.to, eased));
}

void TweenRunner::Compact() {
    std::erase_if(tweens_, [](const TweenData& t) { return t.dead; });
}

}  // namespace engine::detail
