/*
 * Walks a capsule-shaped character through small physics scenes and checks where it ends up and
 * which collision flags it gathered. Walk sets a velocity, clears the flags and steps the World.
 * On every frame the Walker turns that velocity plus its own falling speed into a controller Move.
 * Some tests call Move directly to look at a single step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "tests/platform/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::MakeBox;
using physics_test::StepPhysics;

namespace {

// Walks its controller every frame at a set ground speed, falling under gravity.
class Walker : public Behaviour {
public:
    Vector3 velocity;  // horizontal part
    int flags = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        float dt = Time::DeltaTime();
        // On the ground a steady -1 keeps pressing the capsule down so that it goes on touching
        // the floor. In the air the speed builds up by 9.81 m/s each second.
        fall = cc->IsGrounded() ? -1.0f : fall - 9.81f * dt;
        // Flags are gathered over all frames, so a brief touch still shows at the end of a walk.
        flags |= cc->Move({velocity.x * dt, fall * dt, velocity.z * dt});
    }
    float fall = 0;
};

class Controller : public ::testing::Test {
protected:
    // A floor whose top is y = 0 and a 2 m tall walker standing on it at the origin.
    void SetUp() override {
        MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        auto& go = GameObject::Create("Walker");
        // A layer of its own lets tests pick out the walker with the mask 1 << 11 or switch off
        // its collisions with another layer.
        go.layer = 11;
        // The capsule's half height is 1, so it starts 0.1 m above the floor and settles during
        // the half second below.
        go.transform.SetPosition({0, 1.1f, 0});
        cc = &go.AddComponent<CharacterController>();
        cc->radius = 0.5f;
        cc->height = 2;
        walker = &go.AddComponent<Walker>();
        world.StepSeconds(0.5f);
    }
    // Holds only for the 2 m height with no centre offset, since it subtracts a fixed half height.
    Vector3 Foot() const { return cc->transform.Position() - Vector3{0, 1, 0}; }
    void Walk(Vector3 velocity, float seconds) {
        walker->velocity = velocity;
        walker->flags = 0;
        world.StepSeconds(seconds);
    }

    engine::testing::World world;
    CharacterController* cc = nullptr;
    Walker* walker = nullptr;
};

TEST_F(Controller, StandsGroundedOnTheFloorAtItsSkin) {
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_TRUE(cc->Flags() & CollisionFlags::Below);
    EXPECT_NEAR(Foot().y, cc->skinWidth, 0.01f);

    cc->transform.SetPosition({0, 5, 0});
    EXPECT_EQ(cc->Move({0, -0.01f, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc->IsGrounded()) << "in the air";
}

TEST_F(Controller, StopsAtAWallAndSlidesAlongIt) {
    MakeBox("Wall", {0, 2, 3}, {40, 4, 1});  // its face at z = 2.5
    Walk({0, 0, 3}, 2);
    // The walk could cover 6 m, so only the wall explains stopping one radius and one skin width
    // short of its face.
    EXPECT_NEAR(cc->transform.Position().z, 2.5f - 0.5f - cc->skinWidth, 0.02f);
    EXPECT_TRUE(walker->flags & CollisionFlags::Sides);
    EXPECT_TRUE(cc->IsGrounded());

    Walk({3, 0, 3}, 1);
    EXPECT_NEAR(cc->transform.Position().z, 2.5f - 0.5f - cc->skinWidth, 0.02f) << "still at the wall";
    EXPECT_GT(cc->transform.Position().x, 2.5f) << "sliding along it";
    EXPECT_NEAR(cc->Velocity().x, 3.0f, 0.1f);
    EXPECT_NEAR(cc->Velocity().z, 0.0f, 0.1f);
}

TEST_F(Controller, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {0.8f, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        MakeBox("Step", {x, c.height / 2, 5}, {2, c.height, 4});  // from z = 3 to 7
        cc->transform.SetPosition({x, 1 + cc->skinWidth, 0});
        Walk({0, 0, 2}, 3);
        // Six metres of walking would reach z = 6, well onto a step that starts at z = 3, while a
        // blocked walker stays in front of it.
        if (c.climbs) {
            EXPECT_GT(cc->transform.Position().z, 5.0f);
            EXPECT_NEAR(Foot().y, c.height + cc->skinWidth, 0.02f) << "standing on the step";
        } else {
            EXPECT_LT(cc->transform.Position().z, 3.0f);
            EXPECT_NEAR(Foot().y, cc->skinWidth, 0.02f);
        }
        EXPECT_TRUE(cc->IsGrounded());
        // Earlier steps stay in the scene, so each case moves 5 m sideways, clear of the 2 m wide
        // ones before it.
        x += 5;
    }
}

// A plank tilted up away from the walker, its top surface meeting the floor at z = 3.
void MakeRamp(float x, float degrees) {
    float a = degrees * Mathf::Deg2Rad, half = 5, thick = 0.2f;
    auto& ramp = MakeBox("Ramp", {}, {2, thick, 2 * half});
    ramp.transform.SetRotation(Quaternion::Euler(-degrees, 0, 0));
    Vector3 up = ramp.transform.Up();
    // Places the middle of the top surface, then backs off half the thickness along the ramp's
    // normal. At 20 degrees that middle is at y = 1.71, z = 7.70.
    ramp.transform.SetPosition(Vector3{x, std::sin(a) * half, 3 + std::cos(a) * half} - up * (thick / 2));
}

TEST_F(Controller, WalksUpGentleSlopesAndIsBlockedByTooSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{20, true}, {40, true}, {55, false}, {70, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        MakeRamp(x, c.degrees);
        cc->transform.SetPosition({x, 1 + cc->skinWidth, 0});
        Walk({0, 0, 2}, 3);
        if (c.climbs) {
            EXPECT_GT(Foot().y, 0.8f) << "up the slope";
        } else {
            EXPECT_LT(Foot().y, 0.2f);
            EXPECT_LT(cc->transform.Position().z, 3.2f);
        }
        x += 5;
    }
}

TEST_F(Controller, PushesItselfOutOfWhatItOverlaps) {
    auto& crate = MakeBox("Crate", {0.6f, 1, 0}, {1, 2, 1});  // its face at x = 0.1, inside the capsule
    StepPhysics(world, 1);
    cc->Move({0, -0.01f, 0});
    EXPECT_LT(cc->transform.Position().x, 0.1f - 0.5f + 0.01f) << "out on the side it was mostly on";
    // The sphere just fits inside the crate's half width of 0.5, and the mask limits it to the
    // walker's layer, so any hit would mean remaining overlap.
    EXPECT_TRUE(Physics::OverlapSphere(crate.transform.Position(), 0.49f, 1 << 11).empty());
}

TEST_F(Controller, IgnoresItsOwnCollidersAndLayersItDoesNotCollideWith) {
    // The arm spans x = 0.4 to 0.8 and reaches into the 0.5 m capsule, so it would obstruct the
    // walk if it were not recognised as the controller's own.
    auto& own = MakeBox("Own arm", {0.6f, 1, 0}, {0.4f, 0.4f, 0.4f});
    own.transform.SetParent(&cc->transform);
    MakeBox("Glass", {0, 2, 3}, {40, 4, 1}, 12);
    Physics::IgnoreLayerCollision(11, 12);
    Walk({0, 0, 3}, 2);
    EXPECT_GT(cc->transform.Position().z, 4.0f) << "through the glass, not held by its own arm";
    EXPECT_EQ(walker->flags & CollisionFlags::Sides, 0);
}

TEST_F(Controller, TriggersAndRaysSeeTheController) {
    std::vector<std::string> timeline;
    auto& zone = MakeBox("Zone", {0, 1, 4}, {4, 2, 2});
    zone.isTrigger = true;
    zone.gameObject.AddComponent<ContactLog>(timeline);
    // The zone spans z = 3 to 5. This walk ends near z = 5 with the capsule still inside, and the
    // next one ends near z = 9, well past it.
    Walk({0, 0, 2}, 2.5f);
    EXPECT_EQ(timeline, (std::vector<std::string>{"Zone enter Walker"}));
    Walk({0, 0, 2}, 2);
    EXPECT_EQ(timeline, (std::vector<std::string>{"Zone enter Walker", "Zone exit Walker"}));

    auto hit = Physics::Raycast({0, 1, 20}, {0, 0, -1}, 30, 1 << 11);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc);
    // The ray comes from z = 20 towards the walker, so it meets the near side of the capsule, one
    // radius in front of its centre.
    EXPECT_NEAR(hit->point.z, cc->transform.Position().z + 0.5f, 0.01f);
}

TEST_F(Controller, ASizeChangeAppliesToTheNextMove) {
    MakeBox("Beam", {0, 2.3f, 1.5f}, {4, 1, 1});  // its underside at y = 1.8
    Walk({0, 0, 2}, 1.5f);
    EXPECT_LT(cc->transform.Position().z, 1.0f) << "too tall to pass under";
    cc->height = 1.2f;
    // Lowering the centre by 0.4 keeps the feet in place: 0.4 + 1.2 / 2 = 1 m below the position,
    // as before. The top drops to about 1.2 m, under the beam at 1.8.
    cc->center = {0, -0.4f, 0};
    Walk({0, 0, 2}, 1.5f);
    EXPECT_GT(cc->transform.Position().z, 2.5f) << "crouched under";
}

TEST_F(Controller, MovingAnInactiveControllerDoesNothing) {
    Vector3 before = cc->transform.Position();
    cc->gameObject.SetActive(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->transform.Position(), before);
}

}  // namespace
