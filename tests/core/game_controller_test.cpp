/*
 * Checks GameController, the shared object that switches between first and third person, keeps
 * references to the player's body and head, and passes weapon pickups on to the weapon manager.
 * The fixture builds a camera with its control beneath it and then wakes the controller, which
 * sets third person at once. The player's body registers itself with the controller when it
 * starts, so tests that need it step the world first.
 */
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

using Korvane::GameController;
using Korvane::Generic::GameType;

namespace {

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = &engine::GameObject::Create("Main Camera");
        auto& rig = engine::GameObject::Create("CameraRig", &camera->transform);
        rig.SetActive(false);  // the player is inactive until it lands
        control = &rig.AddComponent<engine::fps::CameraControl>();
        auto& go = engine::GameObject::Create("GameController");
        // Kept inactive while it is put together, so that the controller wakes at SetActive(true)
        // with mainCamera already set and can reach the camera control from it.
        go.SetActive(false);
        controller = &go.AddComponent<GameController>();
        controller->mainCamera = camera;
        go.SetActive(true);
    }
    // Owns the objects that the pointers below refer to, so they are good for one test.
    engine::testing::World world;
    engine::GameObject* camera = nullptr;
    engine::fps::CameraControl* control = nullptr;
    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, CreationSetsThirdPersonAndTwoChangesReturnToIt) {
    EXPECT_TRUE(control->thirdPerson) << "TPS by default, set on the inactive camera control";
    controller->ChangePlayerState();
    EXPECT_EQ(controller->gameType, GameType::FPS);
    EXPECT_FALSE(control->thirdPerson);
    controller->ChangePlayerState();
    EXPECT_EQ(controller->gameType, GameType::TPS);
    EXPECT_TRUE(control->thirdPerson);
}

TEST_F(GameControllerTest, IsTheCachedInstanceAndFindsAnotherOnceDestroyed) {
    EXPECT_EQ(GameController::Instance(), controller);
    engine::Destroy(controller->gameObject);
    // Destroy takes effect in the step. After it, Instance must not hand out the cached pointer,
    // and with no other controller in the world the answer is null.
    world.Step();
    EXPECT_EQ(GameController::Instance(), nullptr);
}

TEST_F(GameControllerTest, ThePlayerBodyRegistersItsHeadWhenItStarts) {
    auto& player = engine::GameObject::Create("Player");
    auto& head = engine::GameObject::Create("Head", &player.transform);
    auto& body = player.AddComponent<engine::fps::PlayerBody>();
    body.head = &head.transform;
    // Adding the component is not enough; registration waits for the body's start in the step
    // below, by which time `head` has been set.
    EXPECT_FALSE(controller->playerCharacter);
    world.Step();
    EXPECT_EQ(controller->playerCharacter.Get(), &body);
    EXPECT_EQ(controller->playerHead.Get(), &head.transform);
}

// FPSMAIN is not set here, so there is no player to find a manager under. The call must log that
// and return.
TEST_F(GameControllerTest, ChangeWeaponWithoutAWeaponManagerIsALoggedNoOp) {
    controller->ChangeWeapon(5, 30.9f);
    EXPECT_TRUE(engine::Log::Contains("no weapon manager"));
}

}  // namespace

namespace {

TEST_F(GameControllerTest, ChangeWeaponMarksTheSlotCarriedAndAddsTruncatedAmmo) {
    auto& player = engine::GameObject::Create("Player");
    // The manager is looked for under this object, which is why Weapons is made a child of the
    // player.
    controller->FPSMAIN = &player;
    auto& weapons =
        engine::GameObject::Create("Weapons", &player.transform).AddComponent<engine::fps::WeaponManager>();
    // weaponOrder is indexed by slot number, so it needs room for all the slots before one is
    // filled.
    weapons.weaponOrder.resize(engine::fps::WeaponSlot::Count);
    auto& ak =
        engine::GameObject::Create("Ak47", &weapons.transform).AddComponent<engine::fps::WeaponBehaviour>();
    weapons.weaponOrder[engine::fps::WeaponSlot::Ak47] = &ak;
    controller->ChangeWeapon(engine::fps::WeaponSlot::Ak47, 30.9f);
    EXPECT_TRUE(ak.have);
    // The fraction is cut off, not rounded: 30.9 adds 30 rounds to a reserve that started at 0.
    EXPECT_EQ(ak.reserve, 30);
}

}  // namespace
