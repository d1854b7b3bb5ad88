// Frame cost of the game's real scenes, the main menu and the level, once they have settled:
// the time of a steady frame and the heap allocations it makes (the aim is none).

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "content/game_content.h"
#include "platform/runtime/scene.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"

namespace {

void RunScene(benchmark::State& state, int buildIndex) {
    engine::sdk::AdNetwork::Instance().Reset();
    engine::testing::World world;
    std::string error;
    if (!korvane::content::StartGame({}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; });
    if (buildIndex != 1) engine::SceneManager::Load(buildIndex);
    if (!world.StepUntil([&] { return engine::SceneManager::ActiveBuildIndex() == buildIndex; })) {
        state.SkipWithError("the scene did not load");
        return;
    }
    world.StepSeconds(5);  // past the scene's opening tweens, panels and banners
    const std::uint64_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0.0;
    korvane::content::EndGame();
}

void BM_MainMenuFrame(benchmark::State& state) {
    RunScene(state, 1);
}
BENCHMARK(BM_MainMenuFrame)->Iterations(600);

void BM_GameplayFrame(benchmark::State& state) {
    RunScene(state, 2);
}
BENCHMARK(BM_GameplayFrame)->Iterations(600);

}  // namespace
