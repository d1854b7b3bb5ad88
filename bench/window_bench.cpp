// The Gameplay scene with 200 soldiers drawn in a window by the OpenGL backend, for 300 frames:
// the frame time on this machine's GL (software under Xvfb) at 1280x720, and at 640x360 to
// tell the cost of pixels from the cost of shapes, with the draw calls and the worst frame.
// Needs a display: run it as `scripts/with-display build/release/bench/window_bench`.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/desktop_front_end.h"
#include "gameplay_level.h"

namespace {

void BM_WindowGameplayFrame(benchmark::State& state) {
    if (!korvane::DesktopWindow::DisplayAvailable()) {
        state.SkipWithError("no display: run under scripts/with-display");
        return;
    }
    bench::Level level(static_cast<int>(state.range(0)));
    korvane::DesktopFrontEnd front;
    std::string error;
    const int width = static_cast<int>(state.range(1));
    if (!front.Open({width, width * 9 / 16, false, false}, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) front.Frame(level.world.Engine(), engine::testing::World::kStep);
    double worst = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        front.Frame(level.world.Engine(), engine::testing::World::kStep);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
    }
    const auto& stats = front.Renderer().Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shapes"] = stats.meshes;
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_WindowGameplayFrame)
    ->Args({200, 1280})
    ->Args({200, 640})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
