// Nearest-hit rays against 500 boxes: through Physics::Raycast, and through Bullet's own
// rayTest on the same world, to show what our layer adds per ray.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"

namespace {

constexpr int kBoxes = 500;
constexpr int kRays = 100000;
constexpr float kStep = 1.0f / 60.0f;

struct Ray {
    engine::Vector3 origin, direction;
    engine::Vector3 unit;  // the direction as our layer normalises it, for Bullet's own call
};

// 500 boxes of assorted sizes over a 100 m square, on a few layers, and rays from around
// head height in every direction.
std::vector<Ray> BuildScene() {
    // The fixed seed gives the same boxes and rays on each run. All draws come from one sequence,
    // so adding, removing or reordering one changes everything drawn after it, and results can no
    // longer be compared with earlier ones.
    engine::Random::Seed(7);
    for (int i = 0; i < kBoxes; ++i) {
        auto& go = engine::GameObject::Create("box");
        go.layer = engine::Random::Range(0, 4);
        // The braces matter: a braced list evaluates its elements left to right, which fixes the
        // order of the three draws, while plain function arguments would leave it to the compiler.
        go.transform.SetPosition({engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(0.0f, 6.0f),
                                  engine::Random::Range(-50.0f, 50.0f)});
        go.transform.SetRotation(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 90.0f), 0));
        go.AddComponent<engine::BoxCollider>().size = {engine::Random::Range(0.5f, 4.0f),
                                                       engine::Random::Range(0.5f, 4.0f),
                                                       engine::Random::Range(0.5f, 4.0f)};
    }
    std::vector<Ray> rays(kRays);
    for (Ray& r : rays) {
        r.origin = {engine::Random::Range(-50.0f, 50.0f), 1.7f, engine::Random::Range(-50.0f, 50.0f)};
        r.direction = engine::Random::OnUnitSphere();
        r.unit = r.direction / r.direction.Magnitude();  // so both cast the very same ray
    }
    return rays;
}

// Length of the cast for both sides. Physics::Raycast takes it as a distance, while Bullet needs
// an end point, so DirectOnce adds the unit direction times 60 to the origin.
constexpr float kReach = 60.0f;

// Returns the seconds for one pass over the rays and adds to hits without resetting it, so the
// caller's count runs across passes.
double OursOnce(const std::vector<Ray>& rays, int& hits) {
    double start = engine::Clock::MonotonicSeconds();
    for (const Ray& r : rays) {
        auto hit = engine::Physics::Raycast(r.origin, r.direction, kReach);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    return engine::Clock::MonotonicSeconds() - start;
}

double DirectOnce(btDiscreteDynamicsWorld& bullet, const std::vector<Ray>& rays, int& hits) {
    double start = engine::Clock::MonotonicSeconds();
    for (const Ray& r : rays) {
        btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        btVector3 to = from + btVector3(r.unit.x, r.unit.y, r.unit.z) * kReach;
        // Needs to be new for each ray: the callback remembers the closest hit fraction so far,
        // and a reused one would ignore hits farther along than the last.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bullet.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    return engine::Clock::MonotonicSeconds() - start;
}

void BM_NearestHitRays(benchmark::State& state) {
    engine::World world;
    std::vector<Ray> rays = BuildScene();
    // The stepping is done before the loop, and nothing steps the world inside it, so both sides
    // query the same unmoving scene in each pass.
    world.Step(kStep);
    world.Step(kStep);
    btDiscreteDynamicsWorld& bullet = engine::PhysicsWorld::Get().BulletWorld();

    double ours = 0, direct = 0;
    int oursHits = 0, directHits = 0;
    std::uint64_t allocations = 0;
    // Flipped before use, so the first iteration runs Bullet first, the second runs ours first,
    // and so on. Exactly one of the two DirectOnce calls runs per iteration.
    bool directFirst = false;
    for (auto _ : state) {
        // Alternate which goes first so that neither always gets the warm cache.
        directFirst = !directFirst;
        if (directFirst) direct += DirectOnce(bullet, rays, directHits);
        // Brackets only our pass, so allocations made by Bullet's direct pass are not counted.
        std::uint64_t before = bench::Allocations();
        ours += OursOnce(rays, oursHits);
        allocations += bench::Allocations() - before;
        if (!directFirst) direct += DirectOnce(bullet, rays, directHits);
    }
    double calls = static_cast<double>(state.iterations()) * kRays;
    state.counters["ns_per_ray_ours"] = ours / calls * 1e9;
    state.counters["ns_per_ray_bullet"] = direct / calls * 1e9;
    // Above 1 means our layer is slower: 1.2 is 20% more time per ray than Bullet alone.
    state.counters["ratio"] = ours / direct;
    state.counters["hit_share"] = oursHits / calls;
    state.counters["allocs_per_ray"] = static_cast<double>(allocations) / calls;
    // Compares the totals over all passes, not ray by ray. The ratio means little if the two sides
    // did different work.
    if (oursHits != directHits) state.SkipWithError("our rays and Bullet's disagree on what they hit");
}
// The time column covers both passes of an iteration together; the per-ray counters are what
// separate them.
BENCHMARK(BM_NearestHitRays)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
