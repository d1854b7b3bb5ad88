/*
 * Checks how the physics world lives and dies with the test World, and how a whole scene behaves
 * over many steps. The lifetime tests open a World in an inner block, so that closing it is part
 * of what is tested, and then look at what is left behind. The others drop a ball and compare its
 * position and speed with values from the free fall formula or the height of the floor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::MakeBox;
using physics_test::StepPhysics;
using Lines = std::vector<std::string>;

namespace {

TEST(PhysicsWorldLifetime, MadeOnFirstUseAndGoneWithItsWorld) {
    {
        engine::testing::World world;
        EXPECT_EQ(PhysicsWorld::Find(), nullptr);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "no physics yet: nothing to hit";
        // Adding the first collider is what brings the physics world into being; the raycast
        // before it must not.
        MakeBox("box", {0, 0, 5});
        ASSERT_NE(PhysicsWorld::Find(), nullptr);
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        // Set just before this World closes, to show below that the layer matrix does not carry
        // over.
        Physics::IgnoreLayerCollision(3, 4);
    }
    engine::testing::World next;
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4)) << "a new World starts with every layer colliding";
    auto& ball = GameObject::Create("ball").AddComponent<SphereCollider>();
    ball.gameObject.AddComponent<Rigidbody>();
    StepPhysics(next, 10);
    EXPECT_LT(ball.transform.Position().y, 0.0f) << "the new physics steps with the new World";
}

TEST(PhysicsWorldLifetime, AWorldClosingWithContactsOpenTellsNobody) {
    Lines timeline;
    {
        engine::testing::World world;
        auto& zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4});
        zone.isTrigger = true;
        zone.gameObject.AddComponent<ContactLog>(timeline);
        // Centres at y 0, 1 and 2 all touch the zone, which reaches from -2 to 2, so several
        // contacts are open at closing time.
        for (int i = 0; i < 3; ++i) {
            auto& crate = MakeBox("Crate", {0, static_cast<float>(i), 0});
            crate.gameObject.AddComponent<Rigidbody>();
            crate.gameObject.AddComponent<ContactLog>(timeline);
        }
        StepPhysics(world, 5);
        ASSERT_FALSE(timeline.empty());
        // Drops the enter lines, so whatever is found after the block was written while the World
        // closed.
        timeline.clear();
    }
    // Every object is being destroyed, so no behaviour hears an exit while the World closes.
    EXPECT_TRUE(timeline.empty());
}

TEST(PhysicsWorldLifetime, LevelMeshCarriesBodiesAndAnswersRays) {
    engine::testing::World world;
    auto& level = GameObject::Create("Level");
    auto& mesh = level.AddComponent<MeshCollider>();
    mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    auto& ball = GameObject::Create("Ball").AddComponent<SphereCollider>();
    ball.transform.SetPosition({1, 3, 1});
    ball.gameObject.AddComponent<Rigidbody>();
    StepPhysics(world, 120);
    // Resting height is the ball's radius above the floor at y = 0. The fall of 2.5 units takes
    // about 0.7 s of the 2.4 s stepped.
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.03f);

    // Starts well to the side of the ball at (1, 1), so only the floor lies below it.
    auto hit = Physics::Raycast({-3, 5, 2}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    level.transform.SetLocalScale({2, 1, 2});  // the floor now reaches x = 20
    StepPhysics(world, 1);
    // x = 15 is beyond the unscaled floor's edge at 10, so a hit proves that the mesh was
    // rescaled.
    EXPECT_TRUE(Physics::Raycast({15, 5, 0}, {0, -1, 0}, 10));
}

TEST(PhysicsWorldLifetime, SlowMotionStepsWithTheScaledFixedStep) {
    engine::testing::World world;
    auto& ball = GameObject::Create("Ball").AddComponent<SphereCollider>();
    ball.transform.SetPosition({0, 100, 0});
    ball.gameObject.AddComponent<Rigidbody>();
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    // Half a second of fall gives 0.5 * 9.81 * 0.25, about 1.23 units, and a speed of about 4.9.
    // Ignoring the time scale would give four times the distance.
    world.StepSeconds(1.0f);  // half a second of game time
    float fallen = 100 - ball.transform.Position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.5f, 0.1f);
    // These are static settings, not part of the World object, so the test puts them back. The
    // checks above are EXPECTs, which do not return early and skip this.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
}

}  // namespace
