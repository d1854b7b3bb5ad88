// The "Gameplay" level: loading it (scene and nav mesh, from the mesh kept for the layout, and
// the first bake without one), and its frame with the map's soldiers and a wave, and with 200 active
// soldiers from the pool, each sensing the player every frame and walking between random points,
// and with 200 soldiers fighting the player with their own behaviours. The time of a frame benchmark is µs
// per frame; it also reports the heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <cmath>

#include "ai/enemy.h"
#include "ai/pooling_manager.h"
#include "alloc_counter.h"
#include "content/assets.h"
#include "content/level_map.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/testing/test_world.h"
#include "player/fps_player.h"
#include "skydiver/sky_diver.h"

namespace {

using korvane::content::LevelMap;

constexpr float kStep = 1.0f / 60.0f;

void Prepare() {
    std::string error;
    if (!korvane::content::Assets::Loaded())
        korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error);
    korvane::content::RegisterScenes();
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A load as a new run makes it: the layout read again, the mesh read from the data directory.
void BM_GameplayLoad(benchmark::State& state) {
    engine::testing::World world;
    Prepare();
    engine::SceneManager::Load(korvane::content::kGameplayScene);  // bakes once and keeps the mesh
    double total = 0;
    for (auto _ : state) {
        LevelMap::Reset();
        auto begin = std::chrono::steady_clock::now();
        engine::SceneManager::Load(korvane::content::kGameplayScene);
        auto took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        total += Milliseconds(took);
        if (!engine::NavMesh::IsBuilt() || !engine::GameObject::Find("Map")) state.SkipWithError("no map");
    }
    state.counters["ms_per_load"] = total / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(world.Engine().ObjectCount());
}
BENCHMARK(BM_GameplayLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The first run on a machine: no kept mesh, so the load bakes it.
void BM_GameplayLoadBaking(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        engine::testing::World world;
        Prepare();
        LevelMap::Reset();
        std::filesystem::remove_all(
            std::filesystem::path(LevelMap::NavCachePath(LevelMap::Layout())).parent_path());
        auto begin = std::chrono::steady_clock::now();
        engine::SceneManager::Load(korvane::content::kGameplayScene);
        auto took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        total += Milliseconds(took);
    }
    state.counters["ms_per_load"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameplayLoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// What the behaviours will do to each soldier every frame: measure, look and turn, and keep
// walking to somewhere new.
class SoldierDriver : public engine::Behaviour {
public:
    std::vector<engine::Ref<Korvane::AI::Enemy>> soldiers;
    int sighted = 0;
    void Update() override {
        for (auto& ref : soldiers) {
            Korvane::AI::Enemy* s = ref.Get();
            if (!s) continue;
            s->getPlayerDistance();
            // Both evaluated, as the machines wait on them.
            bool seen = s->IsDetectEnemy();
            seen = s->IsAimed() || seen;
            sighted += seen;
            if (!s->agent->HasPath() || s->IsReached())
                s->SetAgentPosition(s->GetRandomPositon(), true, false);
        }
    }
};

void RunGameplayFrames(benchmark::State& state, int extraSoldiers) {
    engine::testing::World world;
    Prepare();
    engine::SceneManager::Load(korvane::content::kGameplayScene);
    world.Step(3);
    auto& driver = world.SpawnNamed<SoldierDriver>("SoldierDriver");
    for (auto* s : engine::FindAll<Korvane::AI::Enemy>()) driver.soldiers.emplace_back(s);
    auto* pool = Korvane::AI::PoolingManager::Instance();
    const engine::Vector3 start = LevelMap::PlayerStart();
    for (int i = 0; i < extraSoldiers; ++i) {
        engine::Vector3 at = start + engine::Vector3{engine::Random::Range(-60.0f, 60.0f), 0,
                                                     engine::Random::Range(10.0f, 100.0f)};
        auto point = engine::NavMesh::SamplePosition(at, 10);
        engine::GameObject* go =
            pool->getPoolGameObject(Korvane::AI::PoolObjectType::Enemy, point ? *point : at, {});
        go->SetActive(true);
        driver.soldiers.emplace_back(go->GetComponent<Korvane::AI::Enemy>());
    }
    world.StepSeconds(2);  // weapons drawn, everyone on the way
    std::int64_t frames = 0;
    std::uint64_t before = bench::Allocations();
    for (auto _ : state) {
        world.Step();
        ++frames;
    }
    state.counters["soldiers"] = static_cast<double>(driver.soldiers.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}

// The map's placed soldiers and, near the player, as many wave soldiers as the town's wave
// keeps alive at once.
void BM_GameplayFrameWaveSize(benchmark::State& state) {
    // The town's wave, the last to wake, is the one by the landing.
    const auto& waves = LevelMap::Layout().waves;
    RunGameplayFrames(state, waves.empty() ? 0 : waves.back().maximumInWave);
}
BENCHMARK(BM_GameplayFrameWaveSize)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_GameplayFrame200Soldiers(benchmark::State& state) {
    RunGameplayFrames(state, 200);
}
BENCHMARK(BM_GameplayFrame200Soldiers)->Unit(benchmark::kMicrosecond)->Iterations(600);

// 200 soldiers from the pool with their own behaviour machines around the landed player, who
// cannot die: they sight, aim, fire with tracers and muzzle flashes, reload, take cover and
// throw grenades. µs per frame, and the heap allocations per frame of the fight.
void BM_GameplayFrame200SoldiersFighting(benchmark::State& state) {
    engine::testing::World world;
    Prepare();
    engine::SceneManager::Load(korvane::content::kGameplayScene);
    world.Step();
    if (auto* diver = Korvane::SkyDiver::SkyDiver::Instance()) diver->SwitchControls();
    world.Step(3);
    auto* controller = Korvane::GameController::Instance();
    auto* player = controller ? controller->fpsPlayer.Get() : nullptr;
    if (!player) {
        state.SkipWithError("no player after the landing");
        return;
    }
    const engine::Vector3 start = LevelMap::PlayerStart();
    player->transform.SetPosition(start + engine::Vector3{0, 1.1f, 0});
    engine::Physics::SyncTransforms();
    // Health that lasts the whole run, so the death dialog never stops the fight.
    player->maximumHitPoints = player->hitPoints = 1e6f;
    controller->maxLevelEnemies = 1000;  // the fight goes on however many fall
    auto* pool = Korvane::AI::PoolingManager::Instance();
    int soldiers = 0;
    for (int i = 0; i < 200; ++i) {
        const float angle = engine::Random::Range(0.0f, 6.2831853f);
        const float distance = engine::Random::Range(8.0f, 30.0f);
        engine::Vector3 at =
            start + engine::Vector3{std::cos(angle) * distance, 0, std::sin(angle) * distance};
        auto point = engine::NavMesh::SamplePosition(at, 10);
        engine::GameObject* go = pool->getPoolGameObject(Korvane::AI::PoolObjectType::Enemy,
                                                         point ? *point : at, engine::Quaternion::Identity());
        if (!go) continue;
        auto* enemy = go->GetComponent<Korvane::AI::Enemy>();
        // Half of them hold their ground, half come for the player.
        enemy->currentBehavior = i % 2 ? Korvane::AI::AI::Behaviour::StationaryAttack
                                       : Korvane::AI::AI::Behaviour::AggressiveAttack;
        enemy->currentState = i % 2 ? Korvane::AI::AI::State::IDLE : Korvane::AI::AI::State::PETROL;
        go->SetActive(true);
        ++soldiers;
    }
    world.StepSeconds(3);          // weapons drawn, the first shots out
    engine::Trace::Record(false);  // the test world's recording would count as the game's
    const float healthBefore = player->hitPoints;
    std::int64_t frames = 0;
    std::uint64_t before = bench::Allocations();
    for (auto _ : state) {
        world.Step();
        ++frames;
    }
    state.counters["soldiers"] = static_cast<double>(soldiers);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["damage_per_frame"] =
        static_cast<double>(healthBefore - player->hitPoints) / static_cast<double>(frames);
}
BENCHMARK(BM_GameplayFrame200SoldiersFighting)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
