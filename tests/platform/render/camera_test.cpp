// Cameras: projections that round-trip through rays, the main camera by tag, and a draw
// list's matrices that agree with the camera's own maths.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/rendering.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

namespace engine {
namespace {

// Sends points through a camera and back: a world point becomes viewport or screen coordinates,
// then a ray or world point, and must land where it began. The parameterised cases run at a
// landscape and a portrait screen size, set before the camera is made, and hold the draw list's
// matrix to the same viewport answers. The plain cases cover finding the main camera and falling
// back on unusable settings or depths. The distance helper removes the part of the offset along
// the ray, so it needs a unit direction and does not notice a point behind the origin.
float DistanceToRay(const Ray& ray, Vector3 p) {
    Vector3 along = ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
    return (p - ray.origin - along).Magnitude();
}

// The angle is the full vertical one in degrees, which is why the edge test halves 60 to 30. The
// object gets no tag, so on its own it never becomes the main camera.
Camera& MakeCamera(Vector3 position, Quaternion rotation, float fov = 60) {
    auto& go = GameObject::Create("Camera");
    go.transform.SetPositionAndRotation(position, rotation);
    auto& camera = go.AddComponent<Camera>();
    camera.fieldOfView = fov;
    return camera;
}

struct Aspect {
    int width, height;
};

class CameraProjection : public ::testing::TestWithParam<Aspect> {};

TEST_P(CameraProjection, WorldPointsRoundTripThroughViewportAndScreenRays) {
    testing::World world;
    Screen::SetSize(GetParam().width, GetParam().height);
    Camera& camera = MakeCamera({3, 2, -5}, Quaternion::Euler(10, 30, 0), 50);
    // The last point is only about 0.8 from the camera at {3, 2, -5}, while the others are 10 or
    // more away, so both ends of the depth range are tried.
    const Vector3 points[] = {{3, 2, 5}, {10, 0, 4}, {-4, 6, 20}, {3.5f, 1.8f, -4.4f}};
    for (Vector3 p : points) {
        SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
        Vector3 v = camera.WorldToViewportPoint(p);
        // Taking off the position first and the rotation second gives camera space without using
        // the projection under test, so its z is an independent check.
        Vector3 local = Quaternion::Inverse(camera.transform.Rotation()) * (p - camera.transform.Position());
        EXPECT_NEAR(v.z, local.z, 1e-4f);  // z is the distance in front of the camera
        Ray ray = camera.ViewportPointToRay(v);
        // The ray starts on the near plane, not at the camera's position, wherever in the viewport
        // it passes through.
        EXPECT_NEAR(Vector3::Dot(ray.origin - camera.transform.Position(), camera.transform.Forward()),
                    camera.nearClipPlane, 1e-4f);
        // The allowed error grows with depth, as a small error in angle does: 0.001 up to a depth
        // of 1, and 0.02 at 20.
        EXPECT_LT(DistanceToRay(ray, p), 1e-3f * std::max(1.0f, v.z));
        EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0);
        Vector3 back = camera.ViewportToWorldPoint(v);
        EXPECT_LT(Vector3::Distance(back, p), 1e-3f);

        Vector3 s = camera.WorldToScreenPoint(p);
        EXPECT_NEAR(s.x, v.x * static_cast<float>(GetParam().width), 1e-2f);
        EXPECT_NEAR(s.y, v.y * static_cast<float>(GetParam().height), 1e-2f);
        EXPECT_LT(DistanceToRay(camera.ScreenPointToRay(s), p), 1e-3f * std::max(1.0f, v.z));
    }
}

TEST_P(CameraProjection, FrustumEdgesLandOnTheViewportEdges) {
    testing::World world;
    Screen::SetSize(GetParam().width, GetParam().height);
    Camera& camera = MakeCamera({}, Quaternion::Identity(), 60);
    float aspect = static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
    // Half the view height at distance 10 is tan(30 degrees) * 10, about 5.77. Times the aspect of
    // 1280x720 that is a half width of about 10.26, the exact corner of the view.
    float half = std::tan(30 * Mathf::Deg2Rad) * 10;
    Vector3 topRight = camera.WorldToViewportPoint({half * aspect, half, 10});
    EXPECT_NEAR(topRight.x, 1, 1e-4f);
    EXPECT_NEAR(topRight.y, 1, 1e-4f);
    Vector3 centre = camera.WorldToViewportPoint({0, 0, 7});
    EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
    EXPECT_NEAR(camera.Aspect(), aspect, 1e-6f);
}

TEST_P(CameraProjection, TheDrawListMatricesProjectAsTheCameraDoes) {
    testing::World world;
    Screen::SetSize(GetParam().width, GetParam().height);
    Camera& camera = MakeCamera({1, 1, 1}, Quaternion::Euler(-20, 140, 5), 70);
    DrawList list;
    Rendering::Gather(list);
    ASSERT_EQ(list.views.size(), 1u);
    const DrawView& view = list.views[0];
    // These offsets are in the camera's own space, so a positive z is in front of it whatever its
    // rotation.
    for (Vector3 ahead : {Vector3{-1, 0.5f, 4}, Vector3{2, -1, 9}}) {
        Vector3 p = camera.transform.TransformPoint(ahead);
        Vector3 v = camera.WorldToViewportPoint(p);
        ASSERT_GT(v.z, 0);
        Vector3 ndc = view.viewProjection.MultiplyPoint(p);
        // Device coordinates run from -1 to 1 and viewport ones from 0 to 1, so -1 becomes 0 and 0
        // becomes 0.5.
        EXPECT_NEAR((ndc.x + 1) * 0.5f, v.x, 1e-4f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f, v.y, 1e-4f);
        EXPECT_NEAR(view.viewProjection.W(p), v.z, 1e-3f);  // clip w is the distance ahead
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Depth grows from the near plane (-1) to the far plane (1).
    Vector3 forward = camera.transform.Forward();
    EXPECT_NEAR(
        view.viewProjection.MultiplyPoint(camera.transform.Position() + forward * camera.nearClipPlane).z, -1,
        1e-3f);
    EXPECT_NEAR(
        view.viewProjection.MultiplyPoint(camera.transform.Position() + forward * camera.farClipPlane).z, 1,
        1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraProjection, ::testing::Values(Aspect{1280, 720}, Aspect{1080, 2400}),
                         [](const auto& info) {
                             // Test name suffixes must be unique and alphanumeric, hence the x
                             // between the numbers, as in 1280x720.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    testing::World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = MakeCamera({}, Quaternion::Identity());
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({}, Quaternion::Identity());
    first.gameObject.tag = Camera::kMainTag;
    Camera& second = MakeCamera({}, Quaternion::Identity());
    second.gameObject.tag = Camera::kMainTag;
    EXPECT_EQ(Camera::Main(), &first);
    // Disabling the component here and deactivating the object below both take a camera out of the
    // search, and the next call sees it without a world step.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.gameObject.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    (void)untagged;
}

TEST(Camera, BadPlanesAreLoggedOnceAndDrawnWithSaneOnes) {
    testing::World world;
    Camera& camera = MakeCamera({}, Quaternion::Identity());
    Log::Clear();
    // Three unusable values at once. NaN makes every ordered comparison false, so a check written
    // as "far is less than near" would let it pass.
    camera.fieldOfView = 0;
    camera.nearClipPlane = -1;
    camera.farClipPlane = std::nanf("");
    Matrix4x4 p = camera.ProjectionMatrix();
    for (float f : p.m) EXPECT_TRUE(std::isfinite(f));
    Vector3 v = camera.WorldToViewportPoint({0, 0, 5});
    EXPECT_NEAR(v.x, 0.5f, 1e-6f);
    camera.ProjectionMatrix();
    // The projection was needed several times with the same bad settings, yet one message is
    // expected, so a camera drawn every frame does not flood the log.
    EXPECT_EQ(Log::Count("out of range"), 1);
}

TEST(Camera, APointOnTheCameraPlaneGivesTheCentreNotInfinity) {
    testing::World world;
    Camera& camera = MakeCamera({}, Quaternion::Identity());
    // At depth zero the perspective divide has a zero divisor. The exact comparison below pins a
    // fixed answer, not a rounded one.
    Vector3 v = camera.WorldToViewportPoint({4, 0, 0});
    EXPECT_EQ(v.x, 0.5f);
    EXPECT_EQ(v.y, 0.5f);
    // Behind the camera the projection mirrors, as a pinhole does.
    EXPECT_LT(camera.WorldToViewportPoint({0, 0, -5}).z, 0);
}

}  // namespace
}  // namespace engine
