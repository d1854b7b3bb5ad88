/*
 * Drops, pushes and reconfigures rigid bodies over a ground slab and checks where they end up, how
 * fast they move and which contacts they report. The fixture builds the slab first, then each test
 * adds bodies and steps the World a set number of physics steps. Boxes and the ground share one
 * timeline, so the order of callbacks between objects can be compared as a list of lines. Expected
 * numbers come from free fall at 0.02 s per step: 25 steps are half a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/runtime/log.h"
#include "tests/platform/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::MakeBox;
using physics_test::StepPhysics;
using Lines = std::vector<std::string>;

namespace {

class Bodies : public ::testing::Test {
protected:
    // A ground slab whose top is at y = 0.
    void SetUp() override {
        // One unit thick around y = -0.5, so a unit box at rest has its centre at 0.5. Its layer
        // differs from the bodies' default, which lets the layer matrix test part the two.
        ground = &MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, 11);
        ground->gameObject.AddComponent<ContactLog>(timeline);
    }
    // Builds a dynamic unit box that logs its contacts. The returned reference is to the body; its
    // box and log are reached through the same object.
    Rigidbody& MakeBody(std::string name, Vector3 position, int layer = 12) {
        auto& box = MakeBox(std::move(name), position, Vector3::One(), layer);
        box.gameObject.AddComponent<ContactLog>(timeline);
        return box.gameObject.AddComponent<Rigidbody>();
    }

    // Declared before the World, so it is destroyed after it: the ContactLogs hold a reference to
    // this vector for as long as their objects exist.
    Lines timeline;
    engine::testing::World world;
    BoxCollider* ground = nullptr;
};

TEST_F(Bodies, AFallingBodyLandsOnABoxAndReportsTheImpactOnce) {
    Rigidbody& body = MakeBody("Crate", {0, 3, 0});
    // Half a second drops the crate about 1.2 units, from 3 to about 1.8, so it is still in the
    // air.
    StepPhysics(world, 25);
    EXPECT_LT(body.transform.Position().y, 3.0f) << "falling";
    EXPECT_LT(body.Velocity().y, -1.0f);

    StepPhysics(world, 125);
    EXPECT_NEAR(body.transform.Position().y, 0.5f, 0.03f) << "resting on the ground";
    EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 0.05f);
    // The crate lies on the ground for most of these steps, yet only the first touch is reported,
    // once to each side.
    EXPECT_EQ(timeline, (Lines{"Ground hit Crate", "Crate hit Ground"}));

    auto* log = body.GetComponent<ContactLog>();
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& hit = log->collisions[0];
    EXPECT_EQ(hit.collider, ground);
    // The ground has a collider but no body, so the crate's record has none to name; the ground's
    // record below names the crate's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &ground->transform);
    // The velocity is the other side's relative to the receiver. After falling 2.5 units the crate
    // moves down at about 7, so it sees the ground coming up at about 7.
    EXPECT_GT(hit.relativeVelocity.y, 5.0f) << "the ground rushes up at the falling crate";
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "points from the ground to the crate";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.15f) << "where they met, give or take the step's sinking in";
    const Collision& seenByGround = ground->GetComponent<ContactLog>()->collisions.at(0);
    EXPECT_EQ(seenByGround.rigidbody, &body);
    // Both sides get the same contact with the normal turned round, pointing towards the receiver.
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(Bodies, LayerMatrixLetsABodyFallThroughAnIgnoredLayer) {
    Physics::IgnoreLayerCollision(11, 12);
    Rigidbody& ghost = MakeBody("Ghost", {0, 2, 0}, 12);
    // On a layer that is not ignored, so its landing shows that only the pair 11 and 12 was
    // switched off.
    Rigidbody& crate = MakeBody("Crate", {3, 2, 0}, 13);
    StepPhysics(world, 75);
    EXPECT_LT(ghost.transform.Position().y, -2.0f);
    EXPECT_NEAR(crate.transform.Position().y, 0.5f, 0.03f);
    EXPECT_EQ(timeline, (Lines{"Ground hit Crate", "Crate hit Ground"}));
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1 << 11)) << "queries do not use the matrix";
}

TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    const float dt = Time::FixedDeltaTime();
    // With a push of 10 on mass 2 and a step of 0.02 s: Force gives 10 / 2 * 0.02 = 0.1 and
    // Acceleration 0.2, both at the next step; Impulse gives 10 / 2 = 5 and VelocityChange 10,
    // both at once and whatever the step.
    struct Case {
        ForceMode mode;
        float atOnce;     // velocity right after the call
        float afterStep;  // and after the next step
    } cases[] = {
        {ForceMode::Force, 0, 10.0f / 2 * dt},
        {ForceMode::Acceleration, 0, 10.0f * dt},
        {ForceMode::Impulse, 5, 5},
        {ForceMode::VelocityChange, 10, 10},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Rows share one World, so the pucks are set 3 apart in z to keep them from touching.
        Rigidbody& body = MakeBody("Puck", {0, 5, z += 3});
        body.mass = 2;
        body.useGravity = false;
        StepPhysics(world, 1);
        body.AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body.Velocity().x, c.atOnce, 1e-4f);
        StepPhysics(world, 1);
        EXPECT_NEAR(body.Velocity().x, c.afterStep, 1e-4f);
        // Two more steps without a new call: a force that kept acting would bring the first row
        // from 0.1 to 0.3.
        StepPhysics(world, 2);
        EXPECT_NEAR(body.Velocity().x, c.afterStep, 1e-4f) << "a force acts for one step per call";
    }
}

TEST_F(Bodies, RelativeForceFollowsTheBodysRotation) {
    Rigidbody& body = MakeBody("Rocket", {0, 5, 0});
    body.useGravity = false;
    body.transform.SetRotation(Quaternion::Euler(0, 90, 0));  // forward is +X
    // Local +Z is world +X after the turn. No step is run, so the call must already use the
    // rotation set on the line before.
    body.AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.Velocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-4f);
}

TEST_F(Bodies, ConstraintsFreezeTheChosenAxes) {
    Rigidbody& body = MakeBody("Soldier", {0, 4, 0});
    // 122 is 2 + 8 + 16 + 32 + 64, one flag for each frozen axis.
    body.constraints = 122;  // position X and Z, every rotation
    body.SetVelocity({3, 0, 3});
    body.SetAngularVelocity({2, 2, 2});
    // Together with the velocities set above, this pushes on the frozen axes in two ways, directly
    // and through a force; neither may move the body.
    body.AddForce({50, 0, 50}, ForceMode::Impulse);
    StepPhysics(world, 20);
    Vector3 p = body.transform.Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_LT(p.y, 3.9f) << "Y is free: it falls";
    EXPECT_EQ(body.transform.Rotation(), Quaternion::Identity());

    // With the constraints cleared, freezeRotation has to hold the rotation by itself while the
    // position is free again: 3 units/s for 0.1 s is 0.3.
    body.constraints = RigidbodyConstraints::None;
    body.freezeRotation = true;
    body.SetVelocity({3, 0, 0});
    StepPhysics(world, 5);
    EXPECT_GT(body.transform.Position().x, 0.2f);
    EXPECT_EQ(body.transform.Rotation(), Quaternion::Identity());
}

TEST_F(Bodies, DragSlowsAsTheEngineDefinesIt) {
    Rigidbody& slowed = MakeBody("Slowed", {0, 5, 0});
    Rigidbody& free = MakeBody("Free", {0, 5, 4});
    for (Rigidbody* b : {&slowed, &free}) {
        b->useGravity = false;
        b->SetVelocity({4, 0, 0});
    }
    slowed.drag = 2;
    StepPhysics(world, 25);
    const float dt = Time::FixedDeltaTime();
    // Each step divides the speed by 1 + drag * dt = 1.04, so after 25 steps 4 falls to about 1.5.
    EXPECT_NEAR(slowed.Velocity().x, 4.0f * std::pow(1 + 2 * dt, -25.0f), 0.02f);
    EXPECT_NEAR(free.Velocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(free.transform.Position().y, 5.0f, 1e-4f) << "no gravity";
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rigidbody& crate = MakeBody("Crate", {0, 0.5f, 0});
    Rigidbody& pusher = MakeBody("Pusher", {-3, 0.5f, 0});
    pusher.isKinematic = true;
    StepPhysics(world, 10);
    // A kinematic body takes its position from the transform alone, so even a large impulse has no
    // effect.
    pusher.AddForce({1000, 0, 0}, ForceMode::Impulse);
    StepPhysics(world, 5);
    EXPECT_NEAR(pusher.transform.Position().x, -3.0f, 1e-5f) << "forces do not move it";

    // Moves 0.05 per step, a steady 2.5 units/s, in place of one jump. The pusher ends at -0.05
    // with its front face at 0.45, where the crate's left half used to be.
    for (int i = 0; i < 60; ++i) {
        pusher.transform.SetPosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        StepPhysics(world, 1);
    }
    EXPECT_GT(crate.transform.Position().x, 0.3f) << "pushed along";
    EXPECT_NEAR(pusher.transform.Position().y, 0.5f, 1e-5f);
}

TEST_F(Bodies, ATransformMoveTeleportsADynamicBody) {
    Rigidbody& body = MakeBody("Crate", {0, 0.5f, 0});
    StepPhysics(world, 10);
    body.transform.SetPosition({5, 4, 0});
    // One step of gravity from rest takes off only a few thousandths, so the body must still be
    // near y = 4, at the place it was put.
    StepPhysics(world, 1);
    EXPECT_NEAR(body.transform.Position().x, 5.0f, 1e-3f);
    EXPECT_GT(body.transform.Position().y, 3.9f);
    StepPhysics(world, 100);
    EXPECT_NEAR(body.transform.Position().y, 0.5f, 0.03f) << "and it falls from there";
}

TEST_F(Bodies, BecomingDynamicStartsFromRestAndReenablingToo) {
    Rigidbody& body = MakeBody("Ragdoll", {0, 3, 0});
    body.isKinematic = true;
    StepPhysics(world, 2);
    body.transform.SetPosition({0, 3, 50});  // a jump Bullet would read as a huge speed
    StepPhysics(world, 1);
    // The jump of 50 within one 0.02 s step would amount to 2500 units/s if it were kept as
    // velocity when the body turns dynamic.
    body.isKinematic = false;
    StepPhysics(world, 1);
    EXPECT_LT(std::fabs(body.Velocity().z), 1e-3f);

    body.SetVelocity({0, 0, 7});
    // Switching the object off and on drops the velocity of 7, even with no step between; a
    // velocity set afterwards is kept as usual.
    body.gameObject.SetActive(false);
    body.gameObject.SetActive(true);
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    body.SetVelocity({0, 0, 7});
    EXPECT_NEAR(body.Velocity().z, 7.0f, 1e-4f);
}

TEST_F(Bodies, ABodyTakesACollidersShapeAddedLaterAndLetsItGoWhenRemoved) {
    auto& rock = MakeBox("Rock", {0, 3, 0});
    rock.gameObject.AddComponent<ContactLog>(timeline);
    StepPhysics(world, 5);
    EXPECT_NEAR(rock.transform.Position().y, 3.0f, 1e-5f) << "static until it has a body";

    auto& body = rock.gameObject.AddComponent<Rigidbody>();
    StepPhysics(world, 100);
    EXPECT_NEAR(rock.transform.Position().y, 0.5f, 0.03f);
    EXPECT_EQ(timeline, (Lines{"Ground hit Rock", "Rock hit Ground"}));

    // Removing the body leaves the collider in place. The rock must hold its new height for 20
    // steps, in which a falling one would drop about 0.8, and rays must still find it.
    Destroy(body);
    StepPhysics(world, 2);
    rock.transform.SetPosition({0, 3, 0});
    StepPhysics(world, 20);
    EXPECT_NEAR(rock.transform.Position().y, 3.0f, 1e-5f) << "static again";
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20).has_value());
}

TEST_F(Bodies, ABodyWithOnlyATriggerFallsThroughAndSensesWhatItPasses) {
    auto& sensor = MakeBox("Sensor", {0, 2, 0});
    sensor.isTrigger = true;
    sensor.gameObject.AddComponent<ContactLog>(timeline);
    sensor.gameObject.AddComponent<Rigidbody>();
    StepPhysics(world, 75);
    EXPECT_LT(sensor.transform.Position().y, -2.0f);
    // A trigger is not held up by the ground, so the contact opens and closes in one fall. The
    // ground was created first and is told first both times.
    EXPECT_EQ(timeline, (Lines{"Ground enter Sensor", "Sensor enter Ground", "Ground exit Sensor",
                               "Sensor exit Ground"}));
}

TEST_F(Bodies, AnOffCentreShapeRestsWhereTheShapeIs) {
    auto& box = MakeBox("Crate", {0, 3, 0});
    // Scaled by 2 in height, the offset becomes 1 and the box 2 tall, so the shape reaches from
    // the origin's height to 2 above it. The origin itself therefore comes to rest at y = 0.
    box.center = {0, 0.5f, 0};  // the object's origin at the crate's bottom
    box.transform.SetLocalScale({1, 2, 1});
    box.gameObject.AddComponent<Rigidbody>().freezeRotation = true;
    StepPhysics(world, 120);
    EXPECT_NEAR(box.transform.Position().y, 0.0f, 0.03f);
    // Limited to layer 0, where MakeBox puts objects by default, so the ground on layer 11 cannot
    // answer.
    auto top = Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1 << 0);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 2.0f, 0.03f) << "two units tall from its origin up";
}

TEST_F(Bodies, BadMassIsLoggedAndTreatedAsOne) {
    Log::Clear();
    Rigidbody& body = MakeBody("Crate", {0, 5, 0});
    body.mass = -3;
    body.useGravity = false;
    StepPhysics(world, 1);
    body.AddForce({2, 0, 0}, ForceMode::Impulse);
    // An impulse of 2 gives a speed of 2 only if the mass counts as 1.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(Log::Count("has mass -3"), 1);
    StepPhysics(world, 3);
    EXPECT_EQ(Log::Count("has mass -3"), 1) << "once, not every step";
}

TEST_F(Bodies, AFrozenTimeScaleHoldsBodiesStill) {
    Rigidbody& body = MakeBody("Crate", {0, 5, 0});
    StepPhysics(world, 5);
    float y = body.transform.Position().y;
    Time::SetTimeScale(0);
    // StepPhysics loops until fixed time has advanced, which a time scale of 0 prevents, so whole
    // frames are run by duration here.
    world.StepSeconds(1);
    EXPECT_EQ(body.transform.Position().y, y);
    Time::SetTimeScale(1);
    world.StepSeconds(0.2f);
    EXPECT_LT(body.transform.Position().y, y);
}

}  // namespace
