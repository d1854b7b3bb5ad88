/*
 * Checks how drags, mouse axes, recoil and stored settings become view angles, first on a lone
 * SmoothMouseLook and then on the real player. The LookAlone tests hand pixel movement to
 * setMouseData and step the world, so the angles can be worked out by hand. Angles add up inside
 * the look from step to step, and later checks in a test build on the earlier ones. DragTest goes
 * the whole way instead: a touch on the drag area must reach the player's look through the HUD.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/player/player_scene.h"

#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/storage/prefs.h"
#include "player/smooth_mouse_look.h"
#include "player/ui_aim.h"

using namespace player_test;
using Korvane::Player::SmoothMouseLook;

namespace {

// Folds the upper half of the circle into negative angles, so a small left turn compares as a
// small number: 350 becomes -10, while 180 stays 180.
float Yaw(engine::Quaternion q) {
    float y = q.EulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// The look on its own, fed through its drag-area input.
class LookAlone : public ::testing::Test {
protected:
    // OnUI is set before the step, so the look already has it when it first runs. Looking is
    // allowed only after that step, which leaves the angles at zero for the caller's first drag.
    SmoothMouseLook& Spawn() {
        auto& look = world.SpawnNamed<SmoothMouseLook>("Look");
        look.OnUI = true;
        world.Step();
        look.canMouseLook = true;
        return look;
    }
    engine::testing::World world;
};

TEST_F(LookAlone, ClampAngleWrapsByTheRemainderThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // The remainder by a full turn comes first and keeps its sign: 370 leaves 10 and -370 leaves
    // -10. Clamping first would turn 370 into 360 instead. An angle within one turn, such as 100,
    // is just clamped to 85.
    const Case cases[] = {
        {370, -360, 360, 10}, {-370, -360, 360, -10}, {720, -360, 360, 0},
        {100, -85, 85, 85},   {-100, -85, 85, -85},   {30, -85, 85, 30},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(LookAlone, ADragOfTenPixelsTurnsTheYawByFourDegreesAndPitchStopsAtTheLimit) {
    auto& look = Spawn();
    look.setMouseData({10, 0});
    world.Step();
    // Ten pixels at the sensitivity of 4 make 4 degrees, so a pixel counts for a tenth of the
    // sensitivity.
    EXPECT_FLOAT_EQ(look.rotationX, 4);
    EXPECT_FLOAT_EQ(look.horizontalDelta, 4);
    EXPECT_NEAR(Yaw(look.xQuaternion), 4, 1e-3f);
    // 300 pixels ask for 120 degrees. The stored angle itself is clamped to 85, so the excess is
    // not saved up for the way back.
    look.setMouseData({0, 300});
    world.Step();
    EXPECT_FLOAT_EQ(look.rotationY, 85) << "pitch stops at 85";
    EXPECT_FLOAT_EQ(look.inputY, 85);
    // 600 pixels down are 240 degrees, which from 85 would lead to -155.
    look.setMouseData({0, -600});
    world.Step();
    EXPECT_FLOAT_EQ(look.rotationY, -85);
    look.invertVerticalLook = true;
    // Four degrees up from -85 would give -81 without the inversion; inverted, the target of -89
    // is clamped back to -85.
    look.setMouseData({0, 10});
    world.Step();
    EXPECT_FLOAT_EQ(look.rotationY, -85) << "inverted, up looks further down";
}

TEST_F(LookAlone, WithoutADragTheViewHoldsStillWhateverTheMouseSays) {
    auto& look = Spawn();
    look.OnUI = false;
    look.canMouseLook = false;
    engine::Input::SetAxis("Mouse X", 5);
    world.Step(3);
    EXPECT_EQ(look.rotationX, 0);
    look.canMouseLook = true;
    // With OnUI off the turn comes from the mouse axis, which is not scaled down like pixels: 5
    // times the sensitivity of 4 gives 20 in one step. The three steps before it added nothing.
    world.Step();
    EXPECT_FLOAT_EQ(look.rotationX, 20) << "the mouse axes count only during a drag";
    // The axis is set through a static call and does not belong to this look, so it is put back to
    // zero.
    engine::Input::SetAxis("Mouse X", 0);
}

TEST_F(LookAlone, DeadZoneAimingHoldsTheViewButRecoilStillLands) {
    auto& look = Spawn();
    look.dzAiming = true;
    look.recoilY = 3;
    look.setMouseData({10, 10});
    world.Step();
    EXPECT_EQ(look.rotationX, 0);
    EXPECT_EQ(look.rotationY, 0);
    // The published pitch is the angle plus the pending kick, here 0 + 3, while rotationY keeps
    // the angle alone.
    EXPECT_FLOAT_EQ(look.inputY, 3) << "the kick is part of the published pitch";
    engine::Vector3 forward = look.yQuaternion * engine::Vector3::Forward();
    // A pitch of 3 degrees gives a forward y of about 0.052, just over the bound.
    EXPECT_GT(forward.y, 0.05f) << "pitch up";
    look.rotationY = 84;
    look.dzAiming = false;
    look.setMouseData({0, 0});
    world.Step();
    // With a kick of 3 pending the upper limit for the angle drops to 85 - 3 = 82, so 84 is pulled
    // down and the published sum ends exactly at 85.
    EXPECT_FLOAT_EQ(look.rotationY, 82) << "the limit leaves room for the pending kick";
    EXPECT_FLOAT_EQ(look.inputY, 85);
    look.recoilY = 90;
    world.Step();
    EXPECT_FLOAT_EQ(look.recoilY, 0) << "a kick past the limit itself is taken into the angle";
}

TEST_F(LookAlone, AStoppedClockStopsTheLook) {
    auto& look = Spawn();
    engine::Time::SetTimeScale(0);
    look.setMouseData({10, 10});
    world.Step(3);
    EXPECT_EQ(look.rotationX, 0);
    EXPECT_EQ(look.rotationY, 0);
    engine::Time::SetTimeScale(0.5f);
    // The drag from before the stop has not been used up: at half speed its ten pixels give 2
    // degrees instead of 4.
    world.Step();
    EXPECT_FLOAT_EQ(look.rotationX, 2) << "slow motion turns slower";
}

TEST_F(LookAlone, InFirstPersonTheLookTurnsItsObjectSmoothlyWithoutRoll) {
    auto& look = Spawn();
    look.thirdPerson = false;
    world.StepSeconds(0.2f);      // smoothing is off for 0.1 s after a forced move
    look.setMouseData({225, 0});  // 90 degrees
    world.Step();
    // The drag is meant to count for one step; zeroing it keeps the target at 90 degrees while the
    // smoothing catches up.
    look.setMouseData({0, 0});
    float first = Yaw(look.transform.Rotation());
    EXPECT_GT(first, 1);
    EXPECT_LT(first, 89) << "smoothed";
    world.StepSeconds(1);
    EXPECT_NEAR(Yaw(look.transform.Rotation()), 90, 0.5f);
    EXPECT_NEAR(look.transform.EulerAngles().z, 0, 1e-3f);

    look.thirdPerson = true;
    // The same distance back brings the computed yaw from 90 to 0. The object stays at 90, so in
    // this mode the result is read from xQuaternion and not from the transform.
    look.setMouseData({-225, 0});
    world.Step();
    EXPECT_NEAR(Yaw(look.transform.Rotation()), 90, 0.5f)
        << "in third person the camera control turns the view";
    EXPECT_NEAR(Yaw(look.xQuaternion), 0, 1e-3f);
}

TEST_F(LookAlone, TheStoredSensitivityIsUsedWhenItIsUsable) {
    struct Case {
        float stored;
        float used;
        bool logged;
    };
    const Case cases[] = {
        {2.5f, 2.5f, false},
        {std::numeric_limits<float>::infinity(), 4, true},
        {0, 4, true},
        {-1, 4, true},
    };
    for (const auto& c : cases) {
        // The value must be stored before Spawn, because the look reads it as it starts. Clearing
        // the log keeps the message of one case from counting for the next.
        engine::Prefs::SetFloat(SmoothMouseLook::kSensitivityKey, c.stored);
        engine::Log::Clear();
        auto& look = Spawn();
        EXPECT_FLOAT_EQ(look.sensitivity, c.used) << c.stored;
        EXPECT_FLOAT_EQ(look.sensitivityAmt, c.used) << c.stored;
        EXPECT_EQ(engine::Log::Contains("stored sensitivity"), c.logged) << c.stored;
        engine::Destroy(look.gameObject);
        world.Step();
    }
    engine::Prefs::DeleteKey(SmoothMouseLook::kSensitivityKey);
    auto& look = Spawn();
    EXPECT_FLOAT_EQ(look.sensitivity, 4) << "none stored: the authored value";
    look.SetSensitiviy(6);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SmoothMouseLook::kSensitivityKey), 6);
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 6);
    // A negative value is not taken over; the 6 set before stays in force.
    look.SetSensitiviy(-2);
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 6);
}

TEST_F(LookAlone, TheYawLimitIsSetShortlyAfterTheStart) {
    auto& go = engine::GameObject::Create("Limited");
    // The object is turned before the look is added, so the look starts at a yaw of 30. The limits
    // are then shifted by that yaw: -45 becomes -15 and 45 becomes 75. One step is too early for
    // the shift, 0.15 seconds is enough.
    go.transform.SetLocalEulerAngles({0, 30, 0});
    auto& look = go.AddComponent<SmoothMouseLook>();
    look.useLimit = true;
    look.minimumX = -45;
    look.maximumX = 45;
    world.Step();
    EXPECT_FLOAT_EQ(look.maximumX, 45);
    world.StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(look.minimumX, -15);
    EXPECT_FLOAT_EQ(look.maximumX, 75);
}

// The drag area on the real HUD steering the real player's look.
class DragTest : public PlayerScene {
protected:
    // A spot of the screen that only the drag area covers.
    static constexpr engine::Vector2 kSpot{1250, 900};
};

TEST_F(DragTest, ADragOverTheScreenTurnsTheViewAndARestingFingerDoesNot) {
    auto* look = player->MouseLookComponent.Get();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(controller->uiAim.Get(), nullptr) << "the drag area registers itself";
    engine::Input::SetTouch(0, kSpot, true);
    world.Step(2);
    EXPECT_EQ(look->rotationX, 0) << "a press alone is no drag";
    engine::Input::SetTouch(0, kSpot + engine::Vector2{10, 0}, true);
    // Three steps follow a single movement, yet it counts once: the drag area passes on the change
    // in position, not the distance from where the press began.
    world.Step(3);
    EXPECT_FLOAT_EQ(look->rotationX, 4) << "ten pixels, four degrees";
    world.Step(30);
    EXPECT_FLOAT_EQ(look->rotationX, 4) << "the finger rests: the view holds";
    EXPECT_TRUE(look->canMouseLook);
    // Lifted at the spot where it rested, so the release itself adds no movement.
    engine::Input::SetTouch(0, kSpot + engine::Vector2{10, 0}, false);
    world.Step(2);
    EXPECT_FALSE(look->canMouseLook);
    EXPECT_EQ(controller->uiAim->deltaOfPointer, engine::Vector2(0, 0));
}

}  // namespace
