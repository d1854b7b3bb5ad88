// Frame cost of the engine runtime: idle objects, update hooks and waiting routines, each
// per object per frame, with the heap allocations of a steady-state frame.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace {

class IdleBehaviour : public engine::Behaviour {};

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public engine::Behaviour {
public:
    engine::Routine WaitLong() {
        for (;;) co_await engine::Seconds(1e6f);
    }
};

class Looper : public engine::Behaviour {
public:
    engine::Routine EveryFrame() {
        for (;;) co_await engine::NextFrame();
    }
};

constexpr float kStep = 1.0f / 60.0f;

void Report(benchmark::State& state, std::int64_t objects, std::uint64_t allocs, std::int64_t frames) {
    state.counters["ns_per_object_frame"] = benchmark::Counter(
        static_cast<double>(objects) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

template <class Setup>
void RunFrames(benchmark::State& state, std::int64_t objects, Setup setup) {
    engine::World world;
    setup(objects);
    for (int i = 0; i < 10; ++i) world.Step(kStep);  // reach the steady state
    std::uint64_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(kStep);
        ++frames;
    }
    Report(state, objects, bench::Allocations() - before, frames);
}

void BM_IdleObjects(benchmark::State& state) {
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
