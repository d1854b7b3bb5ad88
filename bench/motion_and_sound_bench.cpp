// Frame cost of tweens, animators and sounding voices, each per object per frame, with the
// heap allocations of a steady-state frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "frame_bench.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/tween.h"

namespace {

void BM_PingPongTweens(benchmark::State& state) {
    // RunFrames calls this once, before its ten warm-up frames, so creating the objects is not
    // timed. The count from Arg is used twice: as the number of objects made and as the divisor of
    // the cost per object.
    bench::RunFrames(state, state.range(0), [](std::int64_t n) {
        // The loop keeps the tweens at work: a single 0.5 s move would be over after 30 steps of
        // 1/60 s, and the remaining frames would time finished tweens.
        for (std::int64_t i = 0; i < n; ++i)
            engine::Tween::MoveLocal(engine::GameObject::Create("mover"), {0, 1, 0}, 0.5f)
                .SetEase(engine::Ease::EaseInOutBack)
                .SetLoopPingPong();
    });
}
BENCHMARK(BM_PingPongTweens)->Arg(1000);

// A soldier-sized controller: a few parameters, two layers, transitions tested every frame.
std::shared_ptr<engine::AnimatorController> Soldier() {
    using engine::AnimatorParameterType;
    auto c = std::make_shared<engine::AnimatorController>("Soldier");
    c->AddParameter("MoveState", AnimatorParameterType::Int)
        .AddParameter("Run", AnimatorParameterType::Bool)
        .AddParameter("Fire", AnimatorParameterType::Trigger);
    auto& base = c->AddLayer("Base Layer");
    auto& idle = base.AddState("Idle", 2.0f).SetLoop(true);
    auto& walk = base.AddState("Walk", 1.0f).SetLoop(true);
    // The references to idle and walk are used again after this state is added, so AddState must
    // not invalidate them.
    base.AddState("Run", 0.8f).SetLoop(true).AddTransition("Idle").IfNot("Run");
    // Nothing in this benchmark sets a parameter, so the conditions are tested against their
    // starting values.
    idle.AddTransition("Walk").IfEquals("MoveState", 1);
    idle.AddTransition("Run").If("Run");
    walk.AddTransition("Idle").IfEquals("MoveState", 0);
    auto& arms = c->AddLayer("Arms", 1.0f);
    arms.AddState("Aim", 1.0f).SetLoop(true).AddTransition("Shoot").If("Fire");
    arms.AddState("Shoot", 0.3f).AddEvent(0.5f, "Shot").AddTransition("Aim").SetExitTime(1.0f);
    return c;
}

void BM_Animators(benchmark::State& state) {
    bench::RunFrames(state, state.range(0), [](std::int64_t n) {
        // One controller serves all the animators, so the states and transitions are built once
        // however many objects there are.
        auto controller = Soldier();
        for (std::int64_t i = 0; i < n; ++i) {
            auto& a = engine::GameObject::Create("soldier").AddComponent<engine::Animator>();
            a.SetController(controller);
            a.SetEventHandler("Shot", [] {});
        }
    });
}
BENCHMARK(BM_Animators)->Arg(100);

void BM_LoopingVoices(benchmark::State& state) {
    bench::RunFrames(state, state.range(0), [](std::int64_t n) {
        auto clip = engine::AudioClip::Create("loop", 3.0f);
        for (std::int64_t i = 0; i < n; ++i) {
            auto& s = engine::GameObject::Create("speaker").AddComponent<engine::AudioSource>();
            s.clip = clip;
            // Without looping, the 3 s clip would end after 180 steps and later frames would time
            // silent sources.
            s.loop = true;
            s.Play();
        }
    });
}
BENCHMARK(BM_LoopingVoices)->Arg(100);

}  // namespace
