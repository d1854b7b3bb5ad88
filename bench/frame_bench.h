#pragma once
// Runs whole engine frames over a set-up and reports their cost per object per frame, with
// the heap allocations of a steady-state frame.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "platform/runtime/world.h"

namespace bench {

inline constexpr float kStep = 1.0f / 60.0f;

inline void Report(benchmark::State& state, std::int64_t objects, std::uint64_t allocs, std::int64_t frames) {
    state.counters["ns_per_object_frame"] =
        benchmark::Counter(static_cast<double>(objects) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

template <class Setup>
void RunFrames(benchmark::State& state, std::int64_t objects, Setup setup) {
    engine::World world;
    setup(objects);
    for (int i = 0; i < 10; ++i) world.Step(kStep);  // reach the steady state
    std::uint64_t before = Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(kStep);
        ++frames;
    }
    Report(state, objects, Allocations() - before, frames);
}

}  // namespace bench
