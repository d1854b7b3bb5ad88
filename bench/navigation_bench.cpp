// Cost of walking nav mesh agents: 200 agents crossing a level for 600 frames through the
// engine (objects with NavMeshAgent, stepped by the World), beside the same crowd driven
// by calling dtCrowd directly on the same mesh. Reports the cost per agent per frame and
// the engine's ratio to the direct calls.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_runtime.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace {

// Must stay at or below the 256 agents that the direct crowd is initialised for, since addAgent
// refuses agents once a crowd is full and the loops below index 0 to kAgents - 1 directly.
constexpr int kAgents = 200;
constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 10;
constexpr float kStep = 1.0f / 60.0f;

std::vector<engine::NavMeshBuildSource> Level() {
    // The floor is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height at which
    // trips start and end. Pillars 3 high centred at y = 1.5 stand exactly on it, at x = -15, -5,
    // 5, 15 and z = -30, -10, 10, 30.
    std::vector<engine::NavMeshBuildSource> level{
        engine::NavMeshBuildSource::Box({0, -0.5f, 0}, {100, 1, 100})};
    // Pillars between the two sides, for the agents to wind around.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            level.push_back(engine::NavMeshBuildSource::Box({-15.0f + i * 10.0f, 1.5f, -30.0f + j * 20.0f},
                                                            {3, 3, 3}, {}, false));
    return level;
}

// Half the agents start in the west and walk east, half the other way, row by row, so
// that every row meets head on in the middle.
struct Trip {
    engine::Vector3 from, to;
};
// Agents 2k and 2k + 1 share a slot and swap ends. For i = 13, side is 1 and slot is 6, so x = -43
// and z = -38.25, and the agent walks from (43, 0, -38.25) to (-43, 0, -38.25). The 100 slots fill
// 20 rows of 5, with z from -42.75 to 42.75.
std::vector<Trip> Trips() {
    std::vector<Trip> trips;
    for (int i = 0; i < kAgents; ++i) {
        int side = i % 2, slot = i / 2;
        float x = -45.0f + static_cast<float>(slot % 5) * 2.0f;
        float z = -42.75f + static_cast<float>(slot / 5) * 4.5f;
        engine::Vector3 west{x, 0, z}, east{-x, 0, z};
        trips.push_back(side ? Trip{east, west} : Trip{west, east});
    }
    return trips;
}

// Baseline left by BM_CrowdDirect for the engine run that follows it. Zero means there is none, as
// when a filter leaves the direct benchmark out, and Report then omits the ratio.
double g_directNsPerAgentFrame = 0;

void Report(benchmark::State& state, double seconds, std::uint64_t allocs) {
    // Time is spread over agents and frames, 200 * 600 * 3 = 360000 for three iterations, whereas
    // allocations below are spread over frames alone.
    double agentFrames = double(kAgents) * kFrames * static_cast<double>(state.iterations());
    double ns = seconds * 1e9 / agentFrames;
    state.counters["ns_per_agent_frame"] = ns;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / (double(kFrames) * static_cast<double>(state.iterations()));
    if (g_directNsPerAgentFrame > 0) state.counters["ratio_to_direct"] = ns / g_directNsPerAgentFrame;
}

void BM_CrowdDirect(benchmark::State& state) {
    engine::DetourNavMeshPtr mesh = engine::NavMeshBuilder::Build(Level(), {});
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh.get(), 2048);
    // Detour takes half extents, so the search box around a destination is 2.6 by 4 by 2.6.
    const float extents[3] = {1.3f, 2.0f, 1.3f};
    dtQueryFilter filter;
    std::vector<Trip> trips = Trips();
    std::vector<float> positions(kAgents * 3);
    double seconds = 0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        // A new crowd per iteration puts the agents back at their starting points; the mesh and
        // query are shared because walking does not change them.
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(256, 0.5f, mesh.get());
        engine::detail::ConfigureCrowd(*crowd);
        dtCrowdAgentParams params = engine::detail::CrowdAgentParams(0.5f, 2.0f, 3.5f, 8.0f);
        for (const Trip& t : trips) {
            const float from[3] = {t.from.x, t.from.y, t.from.z}, to[3] = {t.to.x, t.to.y, t.to.z};
            // An empty crowd hands out slots from 0 upwards, which lets the loops below use 0 to
            // kAgents - 1 without storing the indices.
            int idx = crowd->addAgent(from, &params);
            dtPolyRef ref = 0;
            float target[3];
            query->findNearestPoly(to, extents, &filter, &ref, target);
            crowd->requestMoveTarget(idx, ref, target);
        }
        // The crowd plans requested paths over several frames; time it once all are planned.
        auto planned = [&] {
            for (int i = 0; i < kAgents; ++i)
                if (crowd->getAgent(i)->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
            return true;
        };
        // Runs at least 10 frames, then goes on until planned() holds. The cap of 600 ends the
        // loop even if some target never becomes valid.
        for (int f = 0; f < kWarmUpFrames || (!planned() && f < 600); ++f) crowd->update(kStep, nullptr);

        // The allocation counter is read before the clock starts and again after elapsed is taken,
        // so reading it is not part of the measured time.
        std::uint64_t before = bench::Allocations();
        double start = engine::Clock::MonotonicSeconds();
        for (int f = 0; f < kFrames; ++f) {
            crowd->update(kStep, nullptr);
            for (int i = 0; i < kAgents; ++i) {
                const float* p = crowd->getAgent(i)->npos;
                positions[i * 3] = p[0];
                positions[i * 3 + 1] = p[1];
                positions[i * 3 + 2] = p[2];
            }
            // Makes the copied positions count as used, so the optimiser cannot drop the copy
            // loop.
            benchmark::DoNotOptimize(positions.data());
        }
        double elapsed = engine::Clock::MonotonicSeconds() - start;
        allocs += bench::Allocations() - before;
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        dtFreeCrowd(crowd);
    }
    dtFreeNavMeshQuery(query);
    // Cleared first so that Report does not print this run's ratio to an earlier run of itself;
    // the new baseline is stored only afterwards.
    g_directNsPerAgentFrame = 0;
    Report(state, seconds, allocs);
    g_directNsPerAgentFrame =
        seconds * 1e9 / (double(kAgents) * kFrames * static_cast<double>(state.iterations()));
}
// Manual time means the reported time is what SetIterationTime receives, which leaves out adding
// agents, planning and warm-up. Registered before BM_EngineAgents so that, in the default order,
// the baseline exists when the engine run reports.
BENCHMARK(BM_CrowdDirect)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_EngineAgents(benchmark::State& state) {
    std::vector<engine::NavMeshBuildSource> level = Level();
    std::vector<Trip> trips = Trips();
    double seconds = 0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        // Built anew in each iteration, so the walkers of one run do not carry over into the next
        // and each run starts from the same trips.
        engine::World world;
        engine::NavMesh::Build(level);
        for (const Trip& t : trips) {
            auto& go = engine::GameObject::Create("walker");
            go.transform.SetPosition(t.from);
            go.AddComponent<engine::NavMeshAgent>().SetDestination(t.to);
        }
        for (int f = 0; f < kWarmUpFrames; ++f) world.Step(kStep);

        std::uint64_t before = bench::Allocations();
        double start = engine::Clock::MonotonicSeconds();
        for (int f = 0; f < kFrames; ++f) world.Step(kStep);
        double elapsed = engine::Clock::MonotonicSeconds() - start;
        allocs += bench::Allocations() - before;
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    // Adds ratio_to_direct when BM_CrowdDirect has already finished in this process.
    Report(state, seconds, allocs);
}
BENCHMARK(BM_EngineAgents)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
