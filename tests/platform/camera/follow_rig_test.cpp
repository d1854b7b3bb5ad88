/*
 * Checks how the rig eases its position and heading towards a target, and when it must leave its
 * own transform alone. A mover and a rig share one world; each test points the rig at the mover's
 * transform, steps time and compares the two transforms. Expected values come from exponential
 * smoothing, in which the remaining gap shrinks by a factor of e^(-moveSpeed * t).
 */
#include "platform/camera/follow_rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Moves at a steady velocity in its update, as the sky diver does before the rig follows.
class Mover : public Behaviour {
public:
    // In units per second of game time, as each frame adds velocity times the frame's delta.
    Vector3 velocity;
    void Update() override { transform.SetPosition(transform.Position() + velocity * Time::DeltaTime()); }
};

float Yaw(const Transform& t) {
    return t.EulerAngles().y;
}

class FollowRigTest : public ::testing::Test {
protected:
    // Must stay the first member: the initializers below spawn objects, and members are built in
    // the order they are declared.
    engine::testing::World world;
    Mover& target = world.SpawnNamed<Mover>("Diver");
    FollowRig& rig = world.SpawnNamed<FollowRig>("Rig");
};

TEST_F(FollowRigTest, ClosesTheGapAtItsSmoothingFactorPerSecond) {
    target.transform.SetPosition({10, 0, 0});
    rig.target = &target.transform;
    // e^-3 is about 0.0498, so of the 10 units about 0.5 remain and the rig ends near x = 9.5.
    rig.moveSpeed = 3;
    world.StepSeconds(1);
    // e^-3 of the gap is left after one second, whatever the frame rate.
    EXPECT_NEAR(rig.transform.Position().x, 10 - 10 * std::exp(-3.0f), 1e-3);
}

TEST_F(FollowRigTest, TrailsAMovingTargetByASteadyLag) {
    rig.target = &target.transform;
    rig.moveSpeed = 4;
    target.velocity = {0, -2, 0};
    // After 2 s the start-up part of the lag has shrunk to e^-8, about 0.0003 of its size, so the
    // early measurement is already a settled one.
    world.StepSeconds(2);
    float lagEarly = Vector3::Distance(rig.transform.Position(), target.transform.Position());
    world.StepSeconds(3);
    float lagLate = Vector3::Distance(rig.transform.Position(), target.transform.Position());
    // A target at speed v is trailed by about v / moveSpeed.
    EXPECT_NEAR(lagLate, 2.0f / 4.0f, 0.05f);
    EXPECT_NEAR(lagLate, lagEarly, 0.01f) << "the lag has settled, it does not grow";
    EXPECT_GT(rig.transform.Position().y, target.transform.Position().y) << "behind, not ahead";
}

TEST_F(FollowRigTest, TurnsToTheTargetsHeadingAndStaysLevel) {
    rig.target = &target.transform;
    rig.turnSpeed = 2;
    target.transform.SetEulerAngles({40, 90, 0});  // diving nose down while heading east
    world.Step();
    float firstYaw = Yaw(rig.transform);
    EXPECT_GT(firstYaw, 0);
    EXPECT_LT(firstYaw, 10) << "it turns gradually";
    world.StepSeconds(5);
    EXPECT_NEAR(Yaw(rig.transform), 90, 0.5f);
    // The dot product of forward and up is the sine of the pitch, so it is 0 only when the rig is
    // level. Copying the target's pitch of 40 degrees would give about 0.64 in size.
    EXPECT_NEAR(Vector3::Dot(rig.transform.Forward(), Vector3::Up()), 0, 1e-3) << "heading only, no pitch";
}

TEST_F(FollowRigTest, IdleWhenDisabledInactiveWithoutATargetOrWithTimeFrozen) {
    // The target is away from the rig in both position and heading, so a rig that wrongly ran
    // would change both values checked below.
    target.transform.SetPosition({5, 5, 5});
    target.transform.SetEulerAngles({0, 120, 0});
    const Vector3 start = rig.transform.Position();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and receive the
        // fixture's objects as arguments.
        void (*arrange)(FollowRig&, Mover&, engine::testing::World&);
    };
    const Case cases[] = {
        {"disabled",
         [](FollowRig& r, Mover& t, engine::testing::World&) {
             r.target = &t.transform;
             r.SetEnabled(false);
         }},
        {"no target", [](FollowRig& r, Mover&, engine::testing::World&) { r.target = nullptr; }},
        {"target destroyed",
         [](FollowRig& r, Mover& t, engine::testing::World& w) {
             // A separate object is destroyed, because the later cases still need the fixture's
             // target.
             auto& other = GameObject::Create("Gone");
             other.transform.SetPosition(t.transform.Position());
             Ref<Transform> gone = &other.transform;
             Destroy(other);
             // The rig is enabled during this step and would move if it had a live target. It has
             // none, because the case before this one set it to null, so the order of these two
             // cases matters.
             w.Step();
             r.target = gone;
         }},
        {"time scale 0",
         [](FollowRig& r, Mover& t, engine::testing::World&) {
             r.target = &t.transform;
             Time::SetTimeScale(0);
         }},
        {"parent inactive",
         [](FollowRig& r, Mover& t, engine::testing::World&) {
             r.target = &t.transform;
             auto& parent = GameObject::Create("RigParent");
             // The rig stays under this inactive parent, which the loop doesn't undo. This case
             // must therefore come last, or those after it would pass without testing their own
             // condition.
             r.transform.SetParent(&parent.transform);
             parent.SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the rig disabled or time frozen, so both are reset along with the
        // pose before the next condition is arranged.
        rig.SetEnabled(true);
        rig.transform.SetPositionAndRotation(start, Quaternion::Identity());
        Time::SetTimeScale(1);
        c.arrange(rig, target, world);
        world.StepSeconds(1);
        // Compared exactly, without a tolerance: an idle rig must not move even slightly.
        EXPECT_EQ(rig.transform.Position(), start);
        EXPECT_EQ(rig.transform.Rotation(), Quaternion::Identity());
    }
    Time::SetTimeScale(1);
}

}  // namespace
