/*
 * Projects world points into the viewport, lays the two reticles over a viewport point and picks
 * the ray for using things. One camera at height 1, looking along z, serves all the checks, and
 * the view holds references to it and to both reticles. The last step destroys a reticle to show
 * that the other still moves.
 */
#include "player/crosshair_view.h"

#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"

namespace {

using engine::Vector3;

TEST(CrosshairView, ViewportPointsAndTheReticlesOverThem) {
    engine::testing::World world;
    // The screen size is shared state, so it is kept here and put back at the end for the tests
    // that follow.
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    engine::Screen::SetSize(1600, 800);  // aspect 2
    auto& eye = engine::GameObject::Create("Eye");
    eye.transform.SetPosition({0, 1, 0});
    auto& crosshairObject = engine::GameObject::Create("Crosshair");
    auto& hitmarkerObject = engine::GameObject::Create("Hitmarker");
    engine::Ref<engine::Transform> camera = &eye.transform;
    engine::Ref<engine::RectTransform> crosshair = &engine::RectTransform::Of(crosshairObject);
    engine::Ref<engine::RectTransform> hitmarker = &engine::RectTransform::Of(hitmarkerObject);
    Korvane::Player::CrosshairView view(camera, crosshair, hitmarker);

    // With a 90 degree view, the top edge at distance d is d up, the right edge 2d across.
    struct Case {
        // The result holds fractions of the viewport in x and y and the distance ahead in z. At
        // distance 10 the half height is 10 and the half width 20, so (-10, -4), which is 5 below
        // the eye, gives 0.5 - 10/40 = 0.25 across and 0.5 - 5/20 = 0.25 up.
        Vector3 world, expected;
    } cases[] = {
        {{0, 1, 10}, {0.5f, 0.5f, 10}},      {{20, 1, 10}, {1.0f, 0.5f, 10}}, {{0, 6, 10}, {0.5f, 0.75f, 10}},
        {{-10, -4, 10}, {0.25f, 0.25f, 10}}, {{3, 1, -5}, {0.5f, 0.5f, -5}},  // behind: the centre
    };
    for (const auto& c : cases) {
        Vector3 v = view.ViewportPoint(c.world, 90);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
    view.Place({0.25f, 0.75f, 3});
    for (auto* rect : {crosshair.Get(), hitmarker.Get()}) {
        EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.25f, 0.75f}));
        EXPECT_EQ(rect->anchorMax, (engine::Vector2{0.25f, 0.75f}));
    }

    // The weapon looks along x and the camera along z, so the two modes cannot be mistaken for
    // each other.
    const auto first = view.UseRay(false, {1, 0, 0}, 3);
    EXPECT_EQ(first.origin, (Vector3{0, 1, 0}));
    EXPECT_EQ(first.direction, (Vector3{1, 0, 0})) << "first person: along the weapon's look";
    const auto third = view.UseRay(true, {1, 0, 0}, 3);
    EXPECT_NEAR(third.origin.z, 3, 1e-5f) << "third person: from ahead of the orbiting camera";
    EXPECT_NEAR(third.direction.z, 1, 1e-5f);
    hitmarkerObject.transform.SetParent(nullptr);
    engine::Destroy(hitmarkerObject);
    world.Step();
    view.Place({0.5f, 0.5f, 1});  // a reticle gone is skipped
    EXPECT_EQ(crosshair->anchorMin, (engine::Vector2{0.5f, 0.5f}));
    engine::Screen::SetSize(width, height);
}

}  // namespace
