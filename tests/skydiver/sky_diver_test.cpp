/*
 * Takes the diver through its states, Idle in the lobby, Stop in the airplane, then FreeFall,
 * Parachute and Ground, and checks that a button acts only in the state that allows it. Presses
 * are followed by world steps, as the new state is relied on only after one. Several tests remove
 * the HUD, camera targets, rigid body, airplane or camera rig and expect a log line or a dive that
 * carries on. The last tests follow a landing up to the handover to the player and put a wall in
 * front of the open canopy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "platform/camera/follow_rig.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "skydiver/dive_scene.h"

namespace {

using Korvane::SkyDiver::SkyDiver;
using States = SkyDiver::States;
using DiverTest = dive_test::DiveScene;

TEST_F(DiverTest, TheJumpActsOnlyFromTheAirplaneAndTheParachuteOnlyInFreeFall) {
    Build();
    auto& diver = Diver();
    diver.JumpButton();
    diver.ParachuteButton();
    EXPECT_EQ(diver.currentState, States::Idle) << "before the flight neither button acts";
    Board();
    diver.ParachuteButton();
    EXPECT_EQ(diver.currentState, States::Stop) << "no canopy in the airplane";
    diver.JumpButton();
    // The airplane learns of the jump within the press itself, while the diver's own state is
    // checked after the next step.
    EXPECT_TRUE(Airplane().isJumped);
    world->Step();
    ASSERT_EQ(diver.currentState, States::FreeFall);
    engine::Vector3 before = diver.transform.Position();
    diver.JumpButton();
    world->Step(2);
    EXPECT_EQ(diver.currentState, States::FreeFall) << "a second jump press does not leave again";
    EXPECT_LT(diver.transform.Position().y, before.y);
    // A second jump that acted would add a fifth event, which the state alone could not show.
    EXPECT_EQ(engine::Trace::RecordedEvents("dive").size(), 4u) << "lobby, airplane, jump, free_fall";
    diver.ParachuteButton();
    world->Step();
    EXPECT_EQ(diver.currentState, States::Parachute);
    diver.ParachuteButton();
    EXPECT_EQ(diver.currentState, States::Parachute) << "an open canopy does not open again";
}

TEST_F(DiverTest, TheJumpFreezesTheRotationUntilTheCanopyOpensAndTheCanopyGrowsInHalfASecond) {
    Build();
    Board();
    auto& diver = Diver();
    diver.JumpButton();
    world->Step();
    EXPECT_TRUE(diver.rb->freezeRotation);
    // With the body no longer kinematic, physics moves the diver.
    EXPECT_FALSE(diver.rb->isKinematic);
    // Sharing the airplane's parent makes the two siblings, so the airplane's movement no longer
    // carries the diver along.
    EXPECT_EQ(diver.transform.Parent(), Airplane().transform.Parent()) << "the diver left the airplane";
    diver.ParachuteButton();
    world->Step(2);
    EXPECT_FALSE(diver.rb->freezeRotation);
    auto& canopy = *diver.parachuteTransform;
    EXPECT_TRUE(canopy.gameObject.ActiveSelf());
    EXPECT_LT(canopy.LocalScale().x, 3.0f);
    // Growth lasts half a second, so 0.55 s on top of the two steps above is just enough to reach
    // the full scale of 3.
    world->StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(canopy.LocalScale().x, 3.0f) << "full size, and the growth has ended";
}

TEST_F(DiverTest, TheGlideFactorFollowsTheSignOfTheSmoothedVerticalInput) {
    Build();
    auto& diver = Diver();
    world->Step();
    // Each row holds the starting yValue, the vertical input and the expected factor. The -1 is a
    // marker and not a factor: in that row the result is compared with the smoothed yValue, whose
    // exact number is not fixed here.
    const std::tuple<float, float, float> cases[] = {
        {0.0f, 0.0f, 0.25f},    // no input glides on gently
        {0.0f, -0.001f, 0.0f},  // any pull back stops the glide
        {0.0f, 1.0f, -1.0f},    // forward glides with the input (checked below)
    };
    for (auto [start, y, expected] : cases) {
        // Move smooths from the yValue left by the previous call, so it is reset to keep the rows
        // independent.
        diver.yValue = start;
        diver.Move(0, y);
        if (expected >= 0)
            EXPECT_FLOAT_EQ(diver.horizontalValue, expected) << y;
        else
            EXPECT_FLOAT_EQ(diver.horizontalValue, diver.yValue) << y;
    }
}

TEST_F(DiverTest, MissingCameraTargetsAndHudAreLoggedNotFollowed) {
    Build();
    auto& diver = Diver();
    // Targets 0 and 1 remain, so both the 5 asked for below and the 2 that ShakeCamera uses are
    // out of range.
    diver.cameraFollowTransform.resize(2);
    engine::Transform* before = diver.followCam->target.Get();
    diver.SetTarget(5);
    EXPECT_TRUE(engine::Log::Contains("no camera target 5"));
    // A refused index leaves the camera on the target it already had.
    EXPECT_EQ(diver.followCam->target.Get(), before);
    diver.ShakeCamera();
    EXPECT_TRUE(engine::Log::Contains("no camera target 2"));
    diver.uiController = nullptr;
    Board();
    EXPECT_TRUE(engine::Log::Contains("no sky-dive HUD to show the Idle phase"));
    diver.JumpButton();
    ASSERT_TRUE(world->StepUntil([&] { return diver.currentState == States::Ground; }, 60 * 30))
        << "the dive goes on without its camera targets and HUD";
}

TEST_F(DiverTest, WithoutARigidBodyTheJumpLogsOnceAndTheDiverStays) {
    Build();
    auto& diver = Diver();
    Board();
    engine::Destroy(*diver.rb);
    // The step lets the destruction take effect before the jump asks for the body.
    world->Step();
    diver.JumpButton();
    diver.JumpButton();
    EXPECT_EQ(engine::Log::Count("Rigidbody missing"), 1)
        << "the push-out asks every step; one line is enough";
    EXPECT_EQ(diver.currentState, States::Stop);
    // The jump has to fail before the airplane is told of it; otherwise the airplane would count
    // the diver as gone while the diver is still in Stop.
    EXPECT_FALSE(Airplane().isJumped);
}

TEST_F(DiverTest, WithoutAnAirplaneOrRigTheFlightStartsAndTheJumpStillWorks) {
    Build();
    auto& diver = Diver();
    // Both are cleared before Board, so the start of the flight already has to do without them.
    diver.airplaneControls = nullptr;
    diver.followCam = nullptr;
    Board();
    EXPECT_TRUE(engine::Log::Contains("no airplane registered"));
    diver.JumpButton();
    world->Step();
    EXPECT_EQ(diver.currentState, States::FreeFall);
}

TEST_F(DiverTest, TheRigRightOnTheDiverKeepsItsLastLookAndTheLookEases) {
    Build();
    world->Step();  // still in the lobby: the diver does not move
    auto& diver = Diver();
    // The follow component is switched off so that the rig is moved by the look alone.
    diver.followCam->SetEnabled(false);
    auto& rig = diver.followCam->transform;
    // The rig sits exactly on the diver, so the direction between them is zero. The 90 degree turn
    // gives w of about 0.707, so a fall back to no rotation, where w is 1, would be noticed.
    rig.SetPosition(diver.transform.Position());
    rig.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Quaternion held = rig.LocalRotation();
    diver.CameraLookAt(true, diver.freeFallCameraIndex);
    world->Step();
    EXPECT_FLOAT_EQ(rig.LocalRotation().w, held.w) << "no direction from the rig to the diver";
    EXPECT_TRUE(std::isfinite(rig.Position().x));
    world->StepSeconds(3);
    // Target 3 is written out here and has to agree with freeFallCameraIndex above.
    EXPECT_LT(engine::Vector3::Distance(rig.Position(), diver.cameraFollowTransform[3]->Position()), 0.5f)
        << "the rig ends on the free-fall target";
    diver.CameraLookAt(false, 0);
}

TEST_F(DiverTest, InstanceFindsTheNewDiverOnceTheOldOneIsDestroyed) {
    Build();
    SkyDiver* first = SkyDiver::Instance();
    ASSERT_NE(first, nullptr);
    // The first diver must not be used after this line; Instance has to drop it and look for
    // another.
    engine::Destroy(first->gameObject);
    world->Step();
    auto& second = engine::GameObject::Create("SkyDiver2").AddComponent<SkyDiver>();
    world->Step();
    EXPECT_EQ(SkyDiver::Instance(), &second);
}

TEST_F(DiverTest, AParachuteOpenedTwentyMetresUpApproachesOnceAndHandsOverFacingTheHeading) {
    Build({{0, 20, -60}, {0, 20, 0}, 20, {0, 0, 0}});
    Board();
    auto& diver = Diver();
    diver.JumpButton();
    world->Step();
    diver.ParachuteButton();
    ASSERT_TRUE(world->StepUntil([&] { return diver.isFocusOn; }, 60 * 30));
    // The approach starts within focusHitDistance of the ground; the extra 0.5 allows for how far
    // the diver may move in a step.
    EXPECT_LT(diver.transform.Position().y, diver.focusHitDistance + 0.5f);
    world->Step(2);
    EXPECT_EQ(diver.cameraFollowIndex, diver.focusCameraIndex);
    ASSERT_TRUE(world->StepUntil([&] { return player->ActiveInHierarchy(); }, 60 * 30));
    EXPECT_EQ(engine::Trace::RecordedEvents("level_failed").size(), 0u);
    EXPECT_LT(std::fabs(player->transform.Position().x - diver.transform.Position().x), 0.01f);
    // The heading is handed to the player's parent, so that is where the angle is compared.
    EXPECT_NEAR(player->transform.Parent()->EulerAngles().y, diver.transform.EulerAngles().y, 0.01f);
    // The dive's camera and HUD have to go, or they would stay up alongside the player that has
    // just become active.
    EXPECT_FALSE(diver.followCam->transform.Parent()->gameObject.ActiveSelf());
    EXPECT_FALSE(diver.uiController->gameObject.ActiveSelf());
}

TEST_F(DiverTest, AWallAheadUnderTheCanopySwitchesGravityOnAndStopsTheGlide) {
    Build();
    Board();
    auto& diver = Diver();
    diver.JumpButton();
    world->Step();
    diver.ParachuteButton();
    world->Step(2);
    // Gravity is off under the open canopy, so the wall is what switches it on below.
    EXPECT_FALSE(diver.rb->useGravity);
    auto& wall = engine::GameObject::Create("Wall");
    // The wall stands 0.8 ahead of the diver and 0.5 up; with its height of 4 it reaches from 1.5
    // below the diver's position to 2.5 above it.
    wall.transform.SetPosition(diver.transform.Position() + diver.transform.Forward() * 0.8f +
                               engine::Vector3{0, 0.5f, 0});
    wall.AddComponent<engine::BoxCollider>().size = {10, 4, 0.1f};
    // The wall was placed between steps, so its transform is passed to physics here for the next
    // step's queries to find it.
    engine::Physics::SyncTransforms();
    world->Step();
    EXPECT_TRUE(diver.rb->useGravity);
}

}  // namespace
