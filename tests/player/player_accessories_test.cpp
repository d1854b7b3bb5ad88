#include <gtest/gtest.h>

#include "ai/pooling_manager.h"
#include "content/level_map.h"
#include "core/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"
#include "player/camera_handler.h"
#include "player/edge_climb_trigger_activate.h"
#include "player/gun_rotationcontroller.h"
#include "player/input_control.h"
#include "player/rpg_rocket.h"
#include "player_scene.h"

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

    input.SetHeadBobbing(true);
    world.Step(10);
    EXPECT_FLOAT_EQ(handler.transform.LocalPosition().y, 2.25f);
    // Something else places the camera (the camera control does each frame): the lift is from there.
    handler.transform.SetLocalPosition({1, 5, 3});
    world.Step();
    EXPECT_FLOAT_EQ(handler.transform.LocalPosition().y, 5.25f);
    input.SetHeadBobbing(false);
    world.Step(2);
    EXPECT_FLOAT_EQ(handler.transform.LocalPosition().y, 5);
}

engine::Prefab Effect() {
    return {"Effect", []() -> engine::GameObject& { return engine::GameObject::Create("Effect"); }};
}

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
    engine::Ref<RPGRocket> rocket = &Launch({0, 50, 0});
    world.StepSeconds(0.5f);
    const float z = rocket->transform.Position().z;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(rocket->transform.Position().z - z, 40, 1.5f);
    EXPECT_FLOAT_EQ(rocket->Speed, 80);
    world.StepSeconds(1.1f);
    EXPECT_FALSE(rocket) << "no hit: gone after Lifetime seconds";
    EXPECT_EQ(engine::GameObject::Find("Effect"), nullptr);
}

TEST(RPGRocket, AHitOnAnythingElseThrowsTheEffectOnceAndRemovesTheRocket) {
    engine::testing::World world;
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform.SetPosition({0, 50, 10});
    wall.AddComponent<engine::BoxCollider>().size = {4, 4, 0.2f};
    engine::Ref<RPGRocket> rocket = &Launch({0, 50, 0});
    world.StepSeconds(0.5f);
    EXPECT_FALSE(rocket);
    EXPECT_EQ(engine::Log::Count("RPGRocket: hit Wall"), 1);
    auto* effect = engine::GameObject::Find("Effect");
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->transform.Position().z, 10.5f);
    world.StepSeconds(3);
    EXPECT_EQ(engine::GameObject::Find("Effect"), nullptr) << "the effect lasts 3 s";
}

TEST(RPGRocket, ContactsArrivingTogetherBeforeTheRemovalMakeOneHit) {
    engine::testing::World world;
    engine::Ref<RPGRocket> rocket = &Launch({0, 50, 0});
    world.Step();
    engine::Log::Clear();
    // Two bodies touched in one physics step: both contacts come before the end-of-frame removal.
    auto& left = engine::GameObject::Create("LeftWall");
    auto& right = engine::GameObject::Create("RightWall");
    for (auto* wall : {&left, &right}) {
        engine::Collision contact;
        contact.gameObject = wall;
        contact.transform = &wall->transform;
        rocket->OnCollisionEnter(contact);
    }
    EXPECT_TRUE(rocket->HasHit());
    EXPECT_EQ(engine::Log::Count("RPGRocket: hit"), 1);
    EXPECT_EQ(engine::Log::Count("RPGRocket: hit LeftWall"), 1);
    world.Step();
    EXPECT_FALSE(rocket);
    int effects = 0;
    engine::detail::VisitLoadedObjects([&](engine::GameObject& go) {
        effects += go.name == "Effect";
        return true;
    });
    EXPECT_EQ(effects, 1);
}

// The map's level with a soldier from the level's pool standing before the player.
class RocketAtASoldier : public player_test::PlayerScene {};

TEST_F(RocketAtASoldier, TheLaunchersRocketFiredWithTheHudHurtsTheSoldierOnce) {
    controller->ChangeWeapon(engine::fps::WeaponSlot::RPG_7, 1);
    world.StepSeconds(1);
    const engine::Vector3 start = korvane::content::LevelMap::PlayerStart();
    player->transform.SetPositionAndRotation(start + engine::Vector3{0, 1, 0},
                                             engine::Quaternion::Identity());
    world.StepSeconds(0.5f);
    auto* soldier = Korvane::AI::PoolingManager::Instance()->getPoolGameObject(
        Korvane::AI::PoolObjectType::Enemy, start + engine::Vector3{0, 0, 8},
        engine::Quaternion::Euler(0, 180, 0));
    ASSERT_NE(soldier, nullptr);
    soldier->SetActive(true);
    world.StepSeconds(1);
    engine::Log::Clear();
    const int before = player_test::Traced("enemy_damage");

    auto* fire = Named("FireButton");
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(engine::Ui::Press(*fire->GetComponent<engine::Button>()));
    world.StepSeconds(0.5f);
    engine::Ui::Release(*fire->GetComponent<engine::Button>());
    world.StepSeconds(1);

    EXPECT_EQ(player_test::Traced("enemy_damage") - before, 1) << "one rocket, one wound";
    EXPECT_EQ(engine::Log::Count("RPGRocket: hit"), 1);
    EXPECT_TRUE(engine::FindAll<RPGRocket>().empty());
    auto* weapons = engine::FindFirst<engine::fps::WeaponManager>();
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->WeaponAt(engine::fps::WeaponSlot::RPG_7)->ammo, 0) << "the one rocket left";
}

}  // namespace

namespace {

TEST(GunRotationcontroller, TurnsAboutItsOwnUpAxisAtItsSpeed) {
    engine::testing::World world;
    auto& gun = engine::GameObject::Create("Gun");
    // Laid on its side, so a turn about the world's up would show.
    gun.transform.SetRotation(engine::Quaternion::Euler(0, 0, -90));
    const engine::Vector3 up = gun.transform.Up();
    gun.AddComponent<Korvane::Player::GunRotationcontroller>().speed = 60;
    world.Step();
    const engine::Vector3 before = gun.transform.Forward();
    const double start = engine::Time::ScaledTime();
    world.StepSeconds(1);
    const float degrees = 60 * static_cast<float>(engine::Time::ScaledTime() - start);
    const engine::Vector3 expected = engine::Quaternion::AngleAxis(degrees, up) * before;
    EXPECT_LT(engine::Vector3::Distance(gun.transform.Forward(), expected), 1e-3f);
    EXPECT_LT(engine::Vector3::Distance(gun.transform.Up(), up), 1e-4f) << "the axis stays put";
}

TEST(EdgeClimbTriggerActivate, ArmsItsColliderWhenAnythingEntersAndStandsWithoutOne) {
    engine::testing::World world;
    auto& ledge = engine::GameObject::Create("Ledge");
    auto& climb = ledge.AddComponent<engine::BoxCollider>();
    climb.SetEnabled(false);
    auto& zone = engine::GameObject::Create("EdgeTrigger");
    zone.AddComponent<engine::BoxCollider>().isTrigger = true;
    auto& arm = zone.AddComponent<Korvane::Player::EdgeClimbTriggerActivate>();
    arm.triggerToActivate = &climb;
    // Any collider, not only the player's.
    auto& crate = engine::GameObject::Create("Crate");
    crate.transform.SetPosition({5, 0, 0});
    crate.AddComponent<engine::SphereCollider>().radius = 0.3f;
    crate.AddComponent<engine::Rigidbody>().isKinematic = true;
    world.Step(3);
    EXPECT_FALSE(climb.Enabled());
    crate.transform.SetPosition({0, 0, 0});
    world.Step(3);
    EXPECT_TRUE(climb.Enabled());

    // With its collider gone, an entry reaches nothing that died (the address sanitizer run
    // would see it) and says nothing.
    engine::Destroy(ledge);
    crate.transform.SetPosition({5, 0, 0});
    world.Step(3);
    engine::Log::Clear();
    crate.transform.SetPosition({0, 0, 0});
    world.Step(3);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

}  // namespace
