/*
 * Covers two separate helpers of the player: the camera's head bobbing and the rocket's flight and
 * impact. Each test builds its own small world with only the objects it needs. Time decides the
 * results here, so the steps are chosen around known moments, such as the rocket's lifetime or the
 * point where it reaches a wall.
 */
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "player/camera_handler.h"
#include "player/input_control.h"
#include "player/rpg_rocket.h"

namespace {

using Korvane::Player::CameraHandler;
using Korvane::Player::RPGRocket;

TEST(CameraHandler, BobbingLiftsTheCameraFromItsRestWithoutBuildingUpAndOffPutsItBack) {
    engine::testing::World world;
    auto& controller = world.SpawnNamed<Korvane::GameController>("GameController");
    auto& input = world.SpawnNamed<Korvane::Player::InputControl>("Player");
    auto& handler = world.SpawnNamed<CameraHandler>("Main Camera");
    handler.midPoint = 0.25f;
    handler.transform.SetLocalPosition({1, 2, 3});
    world.Step(2);
    ASSERT_EQ(controller.cameraHandler.Get(), &handler);

    // Ten steps must give 2 + 0.25 = 2.25, not a lift added anew each time, which would reach 4.5.
    input.SetHeadBobbing(true);
    world.Step(10);
    EXPECT_FLOAT_EQ(handler.transform.LocalPosition().y, 2.25f);
    // Something else places the camera (the camera control does each frame): the lift is from there.
    handler.transform.SetLocalPosition({1, 5, 3});
    world.Step();
    EXPECT_FLOAT_EQ(handler.transform.LocalPosition().y, 5.25f);
    // The camera returns to 5, where it was last placed, and not to the 2 it started from.
    input.SetHeadBobbing(false);
    world.Step(2);
    EXPECT_FLOAT_EQ(handler.transform.LocalPosition().y, 5);
}

// Builds a bare object whose name lets the tests look up whether an effect exists.
engine::Prefab Effect() {
    return {"Effect", []() -> engine::GameObject& { return engine::GameObject::Create("Effect"); }};
}

// Makes a rocket ready to fly. Gravity is off, so it keeps its height and its path along z can be
// measured or blocked.
RPGRocket& Launch(engine::Vector3 at) {
    auto& go = engine::GameObject::Create("Rocket");
    go.transform.SetPosition(at);
    go.AddComponent<engine::SphereCollider>().radius = 0.1f;
    go.AddComponent<engine::Rigidbody>().useGravity = false;
    auto& rocket = go.AddComponent<RPGRocket>();
    rocket.Lifetime = 2;
    rocket.damage = 50;
    rocket.hitEffect = Effect();
    return rocket;
}

TEST(RPGRocket, FliesAtAConstantEightyAndIsGoneAfterItsLifetime) {
    engine::testing::World world;
    // The reference turns empty once the rocket is destroyed, which a plain pointer would not
    // show.
    engine::Ref<RPGRocket> rocket = &Launch({0, 50, 0});
    world.StepSeconds(0.5f);
    // Measured from here and not from the launch, so the start does not count: 80 per second over
    // 0.5 s is 40.
    const float z = rocket->transform.Position().z;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(rocket->transform.Position().z - z, 40, 1.5f);
    EXPECT_FLOAT_EQ(rocket->Speed, 80);
    // 2.1 s in all, just past the Lifetime of 2.
    world.StepSeconds(1.1f);
    EXPECT_FALSE(rocket) << "no hit: gone after Lifetime seconds";
    EXPECT_EQ(engine::GameObject::Find("Effect"), nullptr);
}

TEST(RPGRocket, AHitOnAnythingElseThrowsTheEffectOnceAndRemovesTheRocket) {
    engine::testing::World world;
    auto& wall = engine::GameObject::Create("Wall");
    // 10 ahead at the same height, reached after about 10 / 80 = 0.125 s, well within the half
    // second stepped.
    wall.transform.SetPosition({0, 50, 10});
    wall.AddComponent<engine::BoxCollider>().size = {4, 4, 0.2f};
    engine::Ref<RPGRocket> rocket = &Launch({0, 50, 0});
    world.StepSeconds(0.5f);
    EXPECT_FALSE(rocket);
    EXPECT_EQ(engine::Log::Count("RPGRocket: hit Wall"), 1);
    auto* effect = engine::GameObject::Find("Effect");
    ASSERT_NE(effect, nullptr);
    // The effect must appear near the wall at z = 10, not further along the flight.
    EXPECT_LT(effect->transform.Position().z, 10.5f);
    world.StepSeconds(3);
    EXPECT_EQ(engine::GameObject::Find("Effect"), nullptr) << "the effect lasts 3 s";
}

}  // namespace
