// The Gameplay level after a parachute landing, with 200 soldiers from the pool standing in
// the main camera's view, drawn in a window by the OpenGL backend for 300 frames: the frame
// time on this machine's GL (software under Xvfb) at 1280x720, and at 640x360 to tell the cost
// of pixels from the cost of shapes, with the draw calls, the shapes drawn and the worst frame.
// Needs a display: run it as `scripts/with-display build/release/bench/window_bench`.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ai/pooling_manager.h"
#include "app/desktop_front_end.h"
#include "gameplay_level.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace {

engine::Button* ButtonNamed(const char* name) {
    auto* go = engine::GameObject::Find(name);
    return go && go->ActiveInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
}

// Pushed out of the airplane, the canopy opened at once, landed and the mission started.
bool Land(engine::testing::World& world, std::string& error) {
    if (!world.StepUntil([] { return ButtonNamed("ParachuteButton") != nullptr; }, 60 * 120)) {
        error = "no parachute button";
        return false;
    }
    world.StepSeconds(1);
    if (auto* parachute = ButtonNamed("ParachuteButton")) engine::Ui::Click(*parachute);
    if (!world.StepUntil([] { return ButtonNamed("StartMissionButton") != nullptr; }, 60 * 120)) {
        error = "no landing";
        return false;
    }
    world.StepSeconds(0.5f);
    engine::Ui::Click(*ButtonNamed("StartMissionButton"));
    world.StepSeconds(2);
    return true;
}

// Soldiers on the nav mesh in a 20 by 10 grid 8 to 50 m ahead of the camera.
int SpawnInView(int count) {
    auto* camera = engine::Camera::Main();
    auto* pool = Korvane::AI::PoolingManager::Instance();
    if (!camera || !pool) return 0;
    const engine::Transform& eye = camera->transform;
    engine::Vector3 forward = eye.Forward();
    forward.y = 0;
    forward = forward.Normalized();
    const engine::Vector3 right{forward.z, 0, -forward.x};
    int spawned = 0;
    for (int i = 0; i < count; ++i) {
        const float across = static_cast<float>(i % 20 - 10) * 2.5f;
        const float ahead = 8.0f + static_cast<float>(i / 20) * 4.2f;
        engine::Vector3 at = eye.Position() + forward * ahead + right * across;
        auto point = engine::NavMesh::SamplePosition(at, 10);
        engine::GameObject* go =
            pool->getPoolGameObject(Korvane::AI::PoolObjectType::Enemy, point ? *point : at, {});
        if (!go) continue;
        go->SetActive(true);
        ++spawned;
    }
    return spawned;
}

void BM_WindowGameplayFrame(benchmark::State& state) {
    if (!korvane::DesktopWindow::DisplayAvailable()) {
        state.SkipWithError("no display: run under scripts/with-display");
        return;
    }
    engine::testing::World world;
    bench::LoadGameplay(world);
    std::string error;
    if (!Land(world, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int spawned = SpawnInView(static_cast<int>(state.range(0)));
    world.StepSeconds(1);  // weapons drawn
    korvane::DesktopFrontEnd front;
    const int width = static_cast<int>(state.range(1));
    if (!front.Open({width, width * 9 / 16, false, false}, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) front.Frame(world.Engine(), engine::testing::World::kStep);
    double worst = 0;
    int late = 0;  // frames past a 60 Hz frame's 16.7 ms
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        front.Frame(world.Engine(), engine::testing::World::kStep);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        late += ms > 1000.0 / 60.0;
    }
    // Every thread's time, the GL's own included: on a software GL the pixels are drawn by a
    // pool of threads that the wall time alone hides on a busy machine.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // To see what was timed: KORVANE_KEEP_SHOT=prefix writes prefix-<width>.png of one more frame.
    if (const char* keep = std::getenv("KORVANE_KEEP_SHOT")) {
        engine::Pixels shot;
        front.Frame(world.Engine(), engine::testing::World::kStep, &shot);
        engine::Screenshot::WritePng(std::string(keep) + "-" + std::to_string(width) + ".png", shot);
    }
    const auto& stats = front.Renderer().Stats();
    state.counters["soldiers"] = spawned;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shapes"] = stats.meshes;
    state.counters["triangles"] = stats.triangles;
    state.counters["shadow_triangles"] = stats.shadowTriangles;
    state.counters["worst_ms"] = worst;
    state.counters["late_frames"] = late;
    state.counters["all_threads_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowGameplayFrame)
    ->Args({200, 1280})
    ->Args({200, 640})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
