// Particle systems: how many live at each moment of a fixed-step run, bursts, stopping, the
// look over a particle's life, and a random spread that never touches the game's sequence.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/particle_system.h"
#include "platform/render/rendering.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

namespace engine {
namespace {

ParticleSystem& MakeSystem(float rate, float lifetime, bool playOnAwake = true) {
    BuildScope scope;  // wakes once set up
    auto& ps = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
    ps.emissionRate = rate;
    ps.startLifetime = lifetime;
    ps.playOnAwake = playOnAwake;
    return ps;
}

TEST(ParticleSystem, CountRisesWithTheRateAndLevelsOffAtRateTimesLifetime) {
    // 10 a second living 1 s, at 60 frames a second: one is born every sixth frame and dies
    // 60 frames later, in the very frame the next one is born, so the count holds at 10.
    struct Moment {
        int frames;
        int alive;
    };
    const Moment moments[] = {{5, 0}, {6, 1}, {30, 5}, {59, 9}, {60, 10}, {61, 10}, {66, 10}, {600, 10}};
    testing::World world;
    ParticleSystem& ps = MakeSystem(10, 1);
    int stepped = 0;
    for (const Moment& m : moments) {
        world.Step(m.frames - stepped);
        stepped = m.frames;
        EXPECT_EQ(ps.ParticleCount(), m.alive) << "after " << m.frames << " frames";
    }
}

TEST(ParticleSystem, BurstsLiveTheirLifetimeAndFreezeAtTimeScaleZero) {
    testing::World world;
    ParticleSystem& ps = MakeSystem(0, 0.5f, false);
    world.Step();
    ps.Emit(15);  // the menu's currency burst
    EXPECT_EQ(ps.ParticleCount(), 15);
    EXPECT_FALSE(ps.IsPlaying());
    Time::SetTimeScale(0);
    world.StepSeconds(2);
    EXPECT_EQ(ps.ParticleCount(), 15);
    Time::SetTimeScale(1);
    world.StepSeconds(0.45f);
    EXPECT_EQ(ps.ParticleCount(), 15);
    world.StepSeconds(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.maxParticles = 4;
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 4);
}

TEST(ParticleSystem, StoppingEndsEmissionAndAOneShotEndsAfterItsDuration) {
    testing::World world;
    ParticleSystem& looping = MakeSystem(60, 0.5f);
    ParticleSystem& once = MakeSystem(60, 0.5f);
    once.loop = false;
    once.duration = 0.25f;
    world.StepSeconds(1);
    EXPECT_GT(looping.ParticleCount(), 25);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.ParticleCount(), 0);  // its 15 died out a quarter second ago

    looping.Stop();
    int before = looping.ParticleCount();
    world.Step();
    EXPECT_LT(looping.ParticleCount(), before);
    world.StepSeconds(0.5f);
    EXPECT_EQ(looping.ParticleCount(), 0);

    looping.Play();
    world.StepSeconds(0.2f);
    EXPECT_GT(looping.ParticleCount(), 0);
    looping.Stop(true);
    EXPECT_EQ(looping.ParticleCount(), 0);
}

TEST(ParticleSystem, SizeAndColourEaseOverLifeAndReachTheDrawList) {
    testing::World world;
    ParticleSystem& ps = MakeSystem(0, 1);
    ps.startSize = 1;
    ps.endSize = 0;
    ps.startColor = Color::White();
    ps.endColor = {1, 0, 0, 0};
    ps.startSpeed = 2;
    ps.coneAngle = 0;
    ps.transform.SetPosition({0, 1, 0});
    ps.gameObject.layer = 9;
    world.Step();
    ps.Emit(1);
    world.StepSeconds(0.5f);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR(ps.SizeOf(p), 0.5f, 0.02f);
    EXPECT_NEAR(ps.ColorOf(p).g, 0.5f, 0.02f);
    EXPECT_NEAR(p.position.z, 1, 0.04f);  // straight along forward at 2 m/s

    DrawList list;
    Rendering::Gather(list);
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0].position, p.position);
    EXPECT_EQ(list.particles[0].size, ps.SizeOf(p));
    EXPECT_EQ(list.particles[0].layer, 9);

    // A hidden system is not drawn and shows up clean.
    ps.gameObject.SetActive(false);
    Rendering::Gather(list);
    EXPECT_TRUE(list.particles.empty());
    ps.gameObject.SetActive(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

std::vector<Vector3> SprayAndReadTheGame(std::uint64_t seed, bool withParticles, std::vector<float>& game) {
    testing::World world(seed);
    std::vector<Vector3> velocities;
    if (withParticles) {
        ParticleSystem& ps = MakeSystem(0, 5);
        ps.coneAngle = 180;
        world.Step();
        ps.Emit(20);
        for (const auto& p : ps.Particles()) velocities.push_back(p.velocity);
    } else {
        world.Step();
    }
    for (int i = 0; i < 5; ++i) game.push_back(Random::Value());
    return velocities;
}

TEST(ParticleSystem, SpreadComesFromItsOwnGeneratorSeededByTheWorld) {
    std::vector<float> plain, withSparks, again, otherSeed;
    SprayAndReadTheGame(7, false, plain);
    auto a = SprayAndReadTheGame(7, true, withSparks);
    auto b = SprayAndReadTheGame(7, true, again);
    auto c = SprayAndReadTheGame(8, true, otherSeed);
    EXPECT_EQ(plain, withSparks);  // the game's sequence is untouched
    EXPECT_EQ(a, b);               // same seed, same sparks
    EXPECT_NE(a, c);
    // And the spread is a spread.
    EXPECT_NE(a[0], a[1]);
    for (Vector3 v : a) EXPECT_NEAR(v.Magnitude(), 5, 1e-3f);
}

}  // namespace
}  // namespace engine
