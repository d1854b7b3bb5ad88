// Gathering the draw list of the Gameplay scene with soldier-sized renderers: microseconds
// per frame and heap allocations per steady frame (the goal is none), and what a whole frame
// costs with a backend installed and headless.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "content/assets.h"
#include "content/looks.h"
#include "content/scenes.h"
#include "gameplay_level.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_backend.h"
#include "platform/render/rendering.h"
#include "platform/render/text_mesh3d.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "services/ads_manager.h"

namespace {

using bench::Level;

struct NullBackend : engine::RenderBackend {
    std::size_t items = 0;
    void Render(const engine::DrawList& frame) override { items += frame.meshes.size() + frame.ui.size(); }
};

void Report(benchmark::State& state, std::uint64_t allocs, std::int64_t frames) {
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

void BM_GatherGameplay(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    engine::DrawList list;
    for (int i = 0; i < 3; ++i) engine::Rendering::Gather(list);  // grow to the scene
    std::uint64_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::Rendering::Gather(list);
        benchmark::DoNotOptimize(list.meshes.data());
        ++frames;
    }
    Report(state, bench::Allocations() - before, frames);
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
    state.counters["ui_items"] = static_cast<double>(list.ui.size());
}
BENCHMARK(BM_GatherGameplay)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// A whole frame of the level, with a backend that takes the list or with none (headless).
void BM_GameplayFrame(benchmark::State& state) {
    Level level(200);
    NullBackend backend;
    bool withBackend = state.range(0) != 0;
    if (withBackend) engine::Rendering::SetBackend(&backend);
    for (int i = 0; i < 10; ++i) level.world.Step();
    std::uint64_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        level.world.Step();
        ++frames;
    }
    Report(state, bench::Allocations() - before, frames);
    engine::Rendering::SetBackend(nullptr);
    state.SetLabel(withBackend ? "with a backend" : "headless");
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
