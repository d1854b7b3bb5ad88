/*
 * Drives the walker through the rig's input and checks the resulting position, stance and fall
 * damage. The fixture puts the player on a floor and lets it settle, so that later measurements
 * start from a grounded character. Tests set input fields, step the world and then read the
 * transform, the capsule or the recorded hits. Input stays as it was set until a test changes it,
 * which is how held buttons are told apart from new presses. Sprinting differs: it has to be
 * requested again every frame, and a small helper behaviour does that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "platform/animation/animator.h"
#include "tests/platform/fpskit/fps_scene.h"

using namespace engine;
using namespace fps_test;

namespace {

// Asks the walker for its forward run every frame, as the game's input does while sprinting.
class Sprinter : public Behaviour {
public:
    fps::Walker* walker = nullptr;
    bool asking = true;
    void Update() override {
        // Only ever sets the request and never clears it. When asking turns false the request
        // simply stops being renewed, which is what ends the run.
        if (asking) walker->sprintActive = true;
    }
};

class WalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFloor();
        rig = std::make_unique<Rig>();
        // Gives the character time to settle on the floor, so the tests can start from grounded.
        world.StepSeconds(0.3f);
    }
    Vector3 Position() const { return rig->player->transform.Position(); }
    // The bottom of the capsule: its centre less half its height. Measuring here rather than at
    // the transform shows whether a change of height keeps the feet on the floor.
    float Feet() const {
        auto* cc = rig->controller;
        return Position().y + cc->center.y - cc->height * 0.5f;
    }

    engine::testing::World world;
    std::unique_ptr<Rig> rig;
};

TEST_F(WalkerTest, WalksAlongTheViewsHeadingOnTheFloor) {
    ASSERT_TRUE(rig->walker->grounded);
    rig->input->moveY = 1;
    world.StepSeconds(1);
    // One second of full stick should cover walkSpeed metres. The tolerance leaves room for
    // getting up to speed.
    EXPECT_NEAR(Position().z, rig->walker->walkSpeed, 0.3f);
    EXPECT_NEAR(Position().x, 0, 0.01f);
    EXPECT_NEAR(Feet(), 0, 0.1f) << "on the floor, not sinking or floating";
    EXPECT_TRUE(rig->walker->grounded);

    // The view turned to face +X: the same stick now walks along +X; the stick's X strafes.
    rig->look->transform.SetRotation(Quaternion::Euler(0, 90, 0));
    Vector3 from = Position();
    world.StepSeconds(0.5f);
    EXPECT_GT(Position().x - from.x, 1.5f);
    EXPECT_NEAR(Position().z, from.z, 0.05f);
    rig->input->moveY = 0;
    rig->input->moveX = 1;
    from = Position();
    world.StepSeconds(0.5f);
    EXPECT_LT(Position().z - from.z, -1.5f) << "right of a view facing +X is -Z";
}

// Values up to 0.19 in either direction read as exactly zero. A value of 0.5 comes through as 0.5,
// so the range outside the zone is not rescaled.
TEST_F(WalkerTest, StickValuesInsideTheDeadZoneDoNotMove) {
    rig->input->moveY = 0.15f;
    rig->input->moveX = -0.19f;
    world.StepSeconds(0.5f);
    EXPECT_EQ(rig->walker->inputX, 0);
    EXPECT_EQ(rig->walker->inputY, 0);
    EXPECT_NEAR(Position().z, 0, 0.01f);
    EXPECT_NEAR(Position().x, 0, 0.01f);

    rig->input->moveY = 0.5f;
    world.Step();
    EXPECT_EQ(rig->walker->inputY, 0.5f) << "outside it the value passes unchanged";
}

TEST_F(WalkerTest, StopsAtAWall) {
    MakeBox("Wall", {0, 2, 3}, {20, 4, 1});  // its face at z = 2.5
    rig->input->moveY = 1;
    world.StepSeconds(1.5f);
    // The player's centre stops short of the wall by the capsule radius plus the controller's skin
    // width.
    EXPECT_NEAR(Position().z, 2.5f - rig->controller->radius - rig->controller->skinWidth, 0.03f);
    EXPECT_TRUE(rig->walker->grounded);
}

// The stick stays fully forward throughout, so only the two vitals flags hold the player back.
// They are tried one at a time to show that either is enough.
TEST_F(WalkerTest, DeadOrRestartingPlayersIgnoreTheStick) {
    rig->input->moveY = 1;
    rig->vitals->isDead = true;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(Position().z, 0, 0.01f);
    rig->vitals->isDead = false;
    rig->vitals->restarting = true;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(Position().z, 0, 0.01f);
    EXPECT_EQ(rig->walker->inputY, 0);
}

// The request is held through the cancel, so the walker must remember that it was cancelled. It
// may run again only after frames without a request.
TEST_F(WalkerTest, SprintRunsForwardWhileAskedAndCancelHoldsUntilTheRequestLapses) {
    auto& sprinter = GameObject::Create("Sprint button").AddComponent<Sprinter>();
    sprinter.walker = rig->walker;
    world.StepSeconds(1);
    EXPECT_TRUE(rig->walker->Sprinting());
    EXPECT_NEAR(Position().z, rig->walker->sprintSpeed, 0.4f) << "a forward run with the stick at rest";

    rig->walker->CancelSprint();
    // Read straight after the cancel, with no step between, because the stop time must be the
    // moment of the cancel and not of a later frame.
    float cancelledAt = static_cast<float>(Time::ScaledTime());
    float z = Position().z;
    world.StepSeconds(0.5f);
    EXPECT_FALSE(rig->walker->Sprinting());
    EXPECT_NEAR(Position().z, z, 0.01f) << "still asked for, but cancelled";
    EXPECT_FLOAT_EQ(rig->walker->sprintStopTime, cancelledAt);

    sprinter.asking = false;
    // Frames without a request clear the cancel. Without this gap the sprint would stay held off,
    // as the half second above shows.
    world.Step(2);
    sprinter.asking = true;
    world.StepSeconds(0.5f);
    EXPECT_TRUE(rig->walker->Sprinting()) << "a new request runs again";
    EXPECT_GT(Position().z - z, 2.5f);

    sprinter.asking = false;
    world.Step(2);
    EXPECT_FALSE(rig->walker->Sprinting()) << "the run ends when the game stops asking";
    // The natural end of a run also records a stop time, later than the one from the cancel.
    EXPECT_GT(rig->walker->sprintStopTime, cancelledAt);
}

TEST_F(WalkerTest, CrouchTogglesOnTheButtonsPressOnly) {
    // The animator gets a MoveState parameter so the test can read which stance the walker
    // reports. It is assigned to the body by hand because it is added after the rig was built.
    auto& animator = rig->body->gameObject.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("MoveState", AnimatorParameterType::Int);
    controller->AddLayer("Base Layer").AddState("Idle");
    animator.SetController(controller);
    rig->body->animator = &animator;

    rig->input->crouchHold = true;
    world.StepSeconds(0.5f);
    EXPECT_TRUE(rig->walker->crouched) << "held for many frames, toggled once";
    EXPECT_FLOAT_EQ(rig->controller->height, rig->walker->crouchHeight);
    // The height drops while the feet must stay at floor level, so the capsule's centre has to
    // move down with it.
    EXPECT_NEAR(Feet(), 0, 0.1f) << "the capsule shrinks towards the feet";
    EXPECT_EQ(animator.GetInteger("MoveState"), fps::Walker::kStateCrouch);

    rig->input->crouchHold = false;
    // The release has to be seen by at least one frame before the next press can count as new.
    world.Step(3);
    EXPECT_TRUE(rig->walker->crouched) << "releasing does not toggle";

    rig->input->crouchHold = true;
    world.Step(3);
    EXPECT_FALSE(rig->walker->crouched);
    EXPECT_FLOAT_EQ(rig->controller->height, 2);
    EXPECT_EQ(animator.GetInteger("MoveState"), fps::Walker::kStateIdle);
}

TEST_F(WalkerTest, StaysCrouchedUnderALowCeiling) {
    rig->input->crouchHold = true;
    world.Step(2);
    ASSERT_TRUE(rig->walker->crouched);
    MakeBox("Ceiling", {0, 2.0f, 0}, {6, 1, 6});  // its underside at 1.5 m
    // A second press would normally stand the player up. Standing takes 2 m and the ceiling leaves
    // 1.5 m, so the toggle has to be refused.
    rig->input->crouchHold = false;
    world.Step(2);
    rig->input->crouchHold = true;
    world.Step(2);
    EXPECT_TRUE(rig->walker->crouched) << "no room to stand";
    EXPECT_FLOAT_EQ(rig->controller->height, rig->walker->crouchHeight);
}

TEST_F(WalkerTest, ProneTogglesAndMovingProneStopsWithTheStick) {
    rig->input->proneHold = true;
    world.Step(2);
    EXPECT_TRUE(rig->walker->prone);
    EXPECT_FALSE(rig->walker->crouched);
    // Lying down is not enough for MovingProne: the stick is still at rest.
    EXPECT_FALSE(rig->walker->MovingProne());
    rig->input->moveY = 1;
    world.StepSeconds(1);
    EXPECT_TRUE(rig->walker->MovingProne());
    EXPECT_NEAR(Position().z, rig->walker->proneSpeed, 0.2f);
    rig->input->proneHold = false;
    world.Step();
    rig->input->proneHold = true;
    world.Step();
    EXPECT_FALSE(rig->walker->prone);
}

// Height is sampled on each frame to catch the peak. A separate flag records that the player left
// the ground, as the final grounded check alone would also pass without a jump.
TEST_F(WalkerTest, JumpsOncePerPressAndLandsWithoutHurt) {
    float ground = Position().y;
    rig->input->jumpPress = true;
    float top = ground;
    bool left = false;
    for (int i = 0; i < 90; ++i) {
        world.Step();
        top = std::max(top, Position().y);
        left = left || !rig->walker->grounded;
    }
    EXPECT_TRUE(left);
    // 25 / 40 gives a rise of 0.625 m.
    EXPECT_NEAR(top - ground, 5.0f * 5.0f / (2 * 20.0f), 0.15f) << "v²/2g with the default speed and gravity";
    EXPECT_TRUE(rig->walker->grounded);
    EXPECT_NEAR(Position().y, ground, 0.05f);

    world.StepSeconds(0.5f);
    EXPECT_NEAR(Position().y, ground, 0.01f) << "holding the button does not jump again";
    // Landing from this small height must not count as a damaging fall.
    EXPECT_TRUE(rig->vitals->hits.empty());
}

struct FallCase {
    const char* name;
    float height;
    bool hurts;
    friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
};

class WalkerFall : public ::testing::TestWithParam<FallCase> {};

// Drops a fresh rig from the case's height and waits for it to land. Short drops must leave no
// hit; long ones leave exactly one, sized by the metres beyond the threshold.
TEST_P(WalkerFall, HurtsOnceInProportionAboveTheThreshold) {
    engine::testing::World world;
    MakeFloor();
    Rig rig({0, GetParam().height, 0});
    // Long enough for the highest case to land, which the grounded check confirms before any hit
    // is looked at.
    world.StepSeconds(2.5f);
    ASSERT_TRUE(rig.walker->grounded);
    if (!GetParam().hurts) {
        EXPECT_TRUE(rig.vitals->hits.empty());
        return;
    }
    ASSERT_EQ(rig.vitals->hits.size(), 1u);
    const DamageCall& hit = rig.vitals->hits[0];
    float beyond = GetParam().height - rig.walker->fallDamageHeight;
    // Only the part of the fall above the threshold is charged, at fallDamagePerMetre for each
    // metre. The tolerance allows for the measured fall differing a little from the starting
    // height.
    EXPECT_NEAR(hit.damage, beyond * rig.walker->fallDamagePerMetre, 1.5f);
    // A fall has no attacker and is not flagged as an explosion.
    EXPECT_EQ(hit.attacker, nullptr);
    EXPECT_FALSE(hit.flag);
}

// The two harmless and two harmful heights enclose the threshold: 4.5 m must not hurt and 8 m
// must.
INSTANTIATE_TEST_SUITE_P(Heights, WalkerFall,
                         ::testing::Values(FallCase{"Step", 1, false}, FallCase{"JustBelow", 4.5f, false},
                                           FallCase{"Roof", 8, true}, FallCase{"Tower", 15, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, BodyFollowsTheViewsHeadingOrTheCoverRotation) {
    rig->look->transform.SetRotation(Quaternion::Euler(20, 90, 0));
    world.Step();
    EXPECT_NEAR(rig->body->transform.EulerAngles().y, 90, 0.1f);
    EXPECT_NEAR(rig->body->transform.EulerAngles().x, 0, 0.1f) << "only the heading, not the pitch";

    rig->walker->coverWalking = true;
    // 200 degrees differs from the view's 90, so the body can only reach it by following the cover
    // rotation.
    rig->walker->coverRotation = Quaternion::Euler(0, 200, 0);
    world.Step();
    EXPECT_NEAR(rig->body->transform.EulerAngles().y, 200, 0.1f);
}

}  // namespace
