/*
 * Checks where the camera control puts the camera in first and third person, and how iron sights
 * change the field of view and the weapon's blend. Each test runs on a player rig standing on a
 * floor, sets the look, input or player state directly, steps the world and reads the camera or
 * the sights. Comparisons with the head are made after stepping, since the camera is placed during
 * a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fpskit/iron_sights.h"
#include "tests/platform/fpskit/fps_scene.h"

using namespace engine;
using namespace fps_test;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraControlTest : public ::testing::Test {
protected:
    // The floor comes first so the player has ground to stand on, and the two steps let the camera
    // take its place before a test reads it.
    void SetUp() override {
        MakeFloor();
        rig = std::make_unique<Rig>();
        world.Step(2);
    }
    Vector3 Head() const { return rig->body->head->Position(); }

    engine::testing::World world;
    // Holds plain pointers to objects of the world, so it is released before the world and
    // destroys none of them.
    std::unique_ptr<Rig> rig;
};

TEST_F(CameraControlTest, FirstPersonSitsAtTheHeadAndEasesOutAKick) {
    EXPECT_FALSE(rig->look->thirdPerson);
    ExpectNear(rig->camera->transform.Position(), Head());

    auto kicked = Quaternion::Euler(-8, 5, 0);
    // A kick is written straight into the camera's local rotation, about 9.4 degrees from rest
    // here. The camera eases it back to identity instead of overwriting it, so more than 5 degrees
    // must be left after one frame.
    rig->camera->transform.SetLocalRotation(kicked);
    world.Step();
    float after = Quaternion::Angle(rig->camera->transform.LocalRotation(), Quaternion::Identity());
    EXPECT_GT(after, 5) << "a kick shows for a while";
    EXPECT_LT(after, Quaternion::Angle(kicked, Quaternion::Identity()));
    world.StepSeconds(1.5f);
    EXPECT_LT(Quaternion::Angle(rig->camera->transform.LocalRotation(), Quaternion::Identity()), 0.1f);

    // While the player walks, the camera must stay on the head with no lag behind it.
    rig->input->moveY = 1;
    world.StepSeconds(0.5f);
    ExpectNear(rig->camera->transform.Position(), Head());
}

TEST_F(CameraControlTest, ThirdPersonOrbitsBehindAlongTheLooksRotations) {
    rig->camera->thirdPerson = true;
    rig->camera->zoomDistance = 3;
    rig->camera->currentDistance = 1;
    rig->camera->offsetX = 0.5f;
    rig->look->xQuaternion = Quaternion::Euler(0, 90, 0);  // facing +X
    world.Step();
    EXPECT_TRUE(rig->look->thirdPerson) << "the mode is passed on to the look";
    // The orbit distance is zoomDistance plus currentDistance, 3 + 1 = 4, straight behind: facing
    // +X, that is x = -4. The camera's right is then -Z, so offsetX = 0.5 becomes z = -0.5.
    ExpectNear(rig->camera->transform.Position(), Head() + Vector3{-4, 0, -0.5f});
    ExpectNear(rig->camera->transform.Forward(), Vector3::Right());

    rig->look->yQuaternion = Quaternion::AngleAxis(30, Vector3::Left());  // pitched up
    world.Step();
    EXPECT_LT(rig->camera->transform.Position().y, Head().y) << "looking up lowers the orbit";

    // Leaving third person takes effect within one frame: the camera returns to the head without
    // easing.
    rig->camera->thirdPerson = false;
    world.Step();
    EXPECT_FALSE(rig->look->thirdPerson);
    ExpectNear(rig->camera->transform.Position(), Head());
}

TEST_F(CameraControlTest, IronSightsEaseTheViewWhileThePlayerAims) {
    auto& sights = rig->weapons->gameObject.AddComponent<fps::IronSights>();
    // Without aiming, one frame must leave the view at its default.
    world.Step();
    EXPECT_FLOAT_EQ(sights.fieldOfView, sights.defaultFov);

    rig->vitals->zoomed = true;
    world.StepSeconds(1);
    EXPECT_NEAR(sights.fieldOfView, sights.aimFov, 0.1f);
    EXPECT_NEAR(sights.sightBlend, 1, 0.01f);
    EXPECT_FALSE(rig->look->dzAiming);

    // The player is still zoomed, so the field of view stays narrowed while the blend alone
    // returns to 0. The two values must not be tied together.
    rig->vitals->dzAiming = true;
    world.StepSeconds(1);
    EXPECT_TRUE(rig->look->dzAiming) << "dead-zone aiming reaches the look";
    EXPECT_NEAR(sights.sightBlend, 0, 0.01f) << "and keeps the weapon off the sight";
    EXPECT_NEAR(sights.fieldOfView, sights.aimFov, 0.1f);

    // Dead-zone aiming is still on here, but without zoom it doesn't hold the view narrowed.
    rig->vitals->zoomed = false;
    world.StepSeconds(1);
    EXPECT_NEAR(sights.fieldOfView, sights.defaultFov, 0.1f);
}

}  // namespace
