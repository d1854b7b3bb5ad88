// Whole sessions as a player starts them: the time from starting the game to its main menu on a
// new data directory, and how much faster than real time a headless session with the player bot
// plays (unscaled game seconds per wall second).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "content/game_content.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_StartUpToMainMenu(benchmark::State& state) {
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::sdk::AdNetwork::Instance().Reset();
        engine::testing::World world;
        const auto begin = std::chrono::steady_clock::now();
        std::string error;
        if (!korvane::content::StartGame({}, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames = 0;
        while (engine::SceneManager::ActiveBuildIndex() != 1 && frames < 6000) {
            world.Step();
            ++frames;
        }
        const double took = Seconds(std::chrono::steady_clock::now() - begin);
        state.SetIterationTime(took);
        total += took;
        korvane::content::EndGame();
        if (frames >= 6000) state.SkipWithError("the main menu did not come up");
    }
    state.counters["ms_to_menu"] = total * 1000 / static_cast<double>(state.iterations());
    state.counters["frames_to_menu"] = frames;
}
BENCHMARK(BM_StartUpToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeadlessSession(benchmark::State& state) {
    double wall = 0, game = 0;
    for (auto _ : state) {
        engine::sdk::AdNetwork::Instance().Reset();
        engine::testing::World world;
        korvane::content::SessionSettings settings;
        settings.autoplay = true;
        std::string error;
        const auto begin = std::chrono::steady_clock::now();
        if (!korvane::content::StartGame(settings, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // An hour of game time at most, as a headless run without a limit.
        while (!korvane::content::StopRequested() && engine::Time::UnscaledTime() < 3600) world.Step();
        const double took = Seconds(std::chrono::steady_clock::now() - begin);
        state.SetIterationTime(took);
        wall += took;
        game += engine::Time::UnscaledTime();
        korvane::content::EndGame();
    }
    state.counters["game_seconds"] = game / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = game / wall;
}
BENCHMARK(BM_HeadlessSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
