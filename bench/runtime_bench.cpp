// Frame cost of the engine runtime: idle objects, update hooks and waiting routines, each
// per object per frame, with the heap allocations of a steady-state frame.

#include <benchmark/benchmark.h>

#include "frame_bench.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace {

// Overrides no hook, so the benchmark shows what an object costs merely by existing with a
// behaviour attached.
class IdleBehaviour : public engine::Behaviour {};

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    // Does next to nothing, so the measured time is mostly the cost of reaching the hook.
    void Update() override { ++ticks; }
};

class Waiter : public engine::Behaviour {
public:
    engine::Routine WaitLong() {
        // A million seconds is over eleven days of game time, so the routine stays suspended
        // throughout and only the cost of waiting is measured.
        for (;;) co_await engine::Seconds(1e6f);
    }
};

class Looper : public engine::Behaviour {
public:
    engine::Routine EveryFrame() {
        // The opposite of Waiter: each frame resumes the routine, which at once suspends again.
        for (;;) co_await engine::NextFrame();
    }
};

using bench::RunFrames;

void BM_IdleObjects(benchmark::State& state) {
    // The lambda only populates the scene with n objects; RunFrames is handed the same count for
    // its per-object figures.
    RunFrames(state, state.range(0), [](std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) engine::GameObject::Create("idle").AddComponent<IdleBehaviour>();
    });
}
BENCHMARK(BM_IdleObjects)->Arg(10000);

void BM_UpdateHooks(benchmark::State& state) {
    RunFrames(state, state.range(0), [](std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) engine::GameObject::Create("ticker").AddComponent<Ticker>();
    });
}
BENCHMARK(BM_UpdateHooks)->Arg(1000);

void BM_RoutinesWaitingOnSeconds(benchmark::State& state) {
    RunFrames(state, state.range(0), [](std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            auto& w = engine::GameObject::Create("waiter").AddComponent<Waiter>();
            // The routine is a member coroutine that keeps using its Waiter, so it is started on
            // that same component.
            w.StartCoroutine(w.WaitLong());
        }
    });
}
BENCHMARK(BM_RoutinesWaitingOnSeconds)->Arg(10000);

void BM_RoutinesResumedEveryFrame(benchmark::State& state) {
    RunFrames(state, state.range(0), [](std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            auto& w = engine::GameObject::Create("looper").AddComponent<Looper>();
            w.StartCoroutine(w.EveryFrame());
        }
    });
}
BENCHMARK(BM_RoutinesResumedEveryFrame)->Arg(1000);

}  // namespace
