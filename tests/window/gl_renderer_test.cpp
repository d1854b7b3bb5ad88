/*
 * Draws small scenes with the real renderer in a 640x360 window and judges them by the colours
 * read back, so these tests need a display and skip without one. The fixture opens the window,
 * starts the renderer on it, installs it as the rendering backend and lays a floor. A test adds
 * shapes, a sun, lines or text, steps the world for one frame and looks up world points in the
 * picture through the camera. Tests of culling, batching and the overlay also read the renderer's
 * own statistics.
 */
#include "platform/render/gl_renderer.h"

#include <gtest/gtest.h>

#include "app/desktop_window.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/rendering.h"
#include "platform/render/screenshot.h"
#include "platform/render/text_mesh3d.h"
#include "platform/testing/test_world.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using engine::PrimitiveType;
using engine::Vector3;

// A small world in a window: a camera above and behind the origin, looking at it, over a grey
// floor of 100 m, with the renderer installed.
class GlRendererTest : public ::testing::Test {
protected:
    // The world is made only once a display is known to exist, so a null world tells TearDown that
    // the test was skipped. The window must open before the renderer starts, since OpenGL calls
    // need a current context.
    void SetUp() override {
        if (!korvane::DesktopWindow::DisplayAvailable()) GTEST_SKIP() << "no display";
        world = std::make_unique<engine::testing::World>();
        std::string error;
        ASSERT_TRUE(window.Open({640, 360, false, false}, error)) << error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        engine::Rendering::SetBackend(&renderer);
        auto& eye = engine::GameObject::Create("Eye");
        eye.transform.SetPosition({0, 10, -20});
        // From (0, 10, -20) the direction (0, -10, 20) points exactly at the origin, which
        // therefore falls in the middle of the picture.
        eye.transform.SetRotation(engine::Quaternion::LookRotation(Vector3{0, -10, 20}));
        camera = &eye.AddComponent<engine::Camera>();
        camera->backgroundColor = sky;
        camera->farClipPlane = 2000;
        Shape(PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10}, {0.6f, 0.6f, 0.6f, 1});
    }
    // GoogleTest runs this even when SetUp skipped or failed. The backend is a plain pointer to a
    // member of the fixture, so it is cleared here, before the fixture and its renderer are
    // destroyed.
    void TearDown() override {
        if (!world) return;
        engine::Rendering::SetBackend(nullptr);
    }
    // The reference returned lets a test change the material before the next Draw. The object
    // stays in the scene for later frames until it is deactivated.
    engine::MeshRenderer& Shape(PrimitiveType shape, Vector3 at, Vector3 size, engine::Color color) {
        auto& go = engine::GameObject::Create("Shape");
        go.transform.SetPosition(at);
        go.transform.SetLocalScale(size);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.shape = shape;
        r.material.color = color;
        return r;
    }
    void Sun(float pitch, float yaw) {
        auto& go = engine::GameObject::Create("Sun");
        go.transform.SetRotation(engine::Quaternion::Euler(pitch, yaw, 0));
        go.AddComponent<engine::Light>().type = engine::LightType::Directional;
    }
    engine::Pixels Draw() {
        window.PumpEvents();
        world->Step();
        // Read before the swap, because the back buffer's contents are undefined once it has been
        // presented.
        auto shot = engine::Screenshot::ReadBackBuffer(window.Width(), window.Height());
        window.Swap();
        return shot;
    }
    // Gives the colour of whatever is drawn at the point's pixel, which may be something nearer
    // than the point itself. Screen y counts up from the bottom and picture rows count down from
    // the top: at a height of 360, y 0 is row 359.
    Rgb Seen(const engine::Pixels& shot, Vector3 worldPoint) {
        Vector3 s = camera->WorldToScreenPoint(worldPoint);
        return ColorAt(shot, static_cast<int>(s.x), window.Height() - 1 - static_cast<int>(s.y));
    }
    static int Brightness(Rgb c) { return c.r + c.g + c.b; }

    // Members are destroyed in reverse order, so the renderer goes before its window, and the
    // world goes last.
    std::unique_ptr<engine::testing::World> world;
    korvane::DesktopWindow window;
    engine::GlRenderer renderer;
    engine::Camera* camera = nullptr;
    engine::Color sky{0.5f, 0.7f, 0.9f, 1};
};

TEST_F(GlRendererTest, TheSunCastsAShadowBesideAShape) {
    Shape(PrimitiveType::Box, {0, 1, 0}, {2, 2, 2}, {0.8f, 0.3f, 0.3f, 1});
    Sun(45, -90);  // shining down towards -x
    auto shot = Draw();
    // The box is 2 high and spans x -1 to 1, so light falling at 45 degrees lays its shadow on the
    // floor from x -1 to -3. This point lies inside it; the one at z 6 has the same x but is clear
    // of the box, which ends at z 1.
    Rgb shadowed = Seen(shot, {-2.5f, 0, 0});
    Rgb lit = Seen(shot, {2.5f, 0, 0});
    Rgb open = Seen(shot, {-2.5f, 0, 6});
    EXPECT_LT(Brightness(shadowed), Brightness(lit) * 0.75) << shadowed << " vs " << lit;
    EXPECT_TRUE(Near(lit, open, 6)) << "open ground beside the shadow is lit alike: " << lit << " " << open;
    EXPECT_GT(Brightness(shadowed), 60) << "ambient light still reaches a shadow";
}

TEST_F(GlRendererTest, FarShapesFadeIntoTheSky) {
    Sun(60, 0);
    auto& near = Shape(PrimitiveType::Box, {-3, 1, 0}, {2, 2, 2}, {0.2f, 0.2f, 0.2f, 1});
    auto& far = Shape(PrimitiveType::Box, {0, 0, 300}, {40, 40, 4}, {0.2f, 0.2f, 0.2f, 1});
    // Unlit, both boxes have the same flat colour, so a difference between them comes from
    // distance and not from shading.
    near.material.unlit = far.material.unlit = true;
    auto shot = Draw();
    Rgb s = ToRgb(sky);
    auto distance = [&](Rgb c) { return std::abs(c.r - s.r) + std::abs(c.g - s.g) + std::abs(c.b - s.b); };
    Rgb n = Seen(shot, {-3, 1, -1});
    Rgb f = Seen(shot, {0, 0, 298});
    EXPECT_TRUE(Near(n, ToRgb({0.2f, 0.2f, 0.2f, 1}), 12)) << n;
    // The near box differs from the sky by about 383 summed over the channels (0.3, 0.5 and 0.7 of
    // 255), so the far one must come within about 191.
    EXPECT_LT(distance(f), distance(n) / 2) << f << " against " << n;
    // The line of sight to this point passes z 298 at a height of about 25.6, over the far box's
    // top at 20.
    EXPECT_TRUE(Near(Seen(shot, {0, 60, 1000}), s, 2)) << "the sky is the camera's clear colour";
}

TEST_F(GlRendererTest, AMaterialsTextureShowsItsPixels) {
    // Two texels, red then blue, on a quad facing the camera.
    auto texture = engine::Texture::FromPixels("halves", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    auto& quad = Shape(PrimitiveType::Quad, {0, 4, 0}, {4, 4, 1}, engine::Color::White());
    // The same rotation as the camera's, so the quad lies parallel to the picture.
    quad.transform.SetRotation(engine::Quaternion::LookRotation(Vector3{0, -10, 20}));
    quad.material.texture = texture;
    quad.material.unlit = true;
    auto shot = Draw();
    // A quarter of the width either side of the middle is the centre of each texel, away from the
    // seam where filtering could mix them.
    Vector3 left = quad.transform.TransformPoint({-0.25f, 0, 0});
    Vector3 right = quad.transform.TransformPoint({0.25f, 0, 0});
    Rgb l = Seen(shot, left), r = Seen(shot, right);
    EXPECT_TRUE(Near(l, {255, 0, 0}, 40)) << l;
    EXPECT_TRUE(Near(r, {0, 0, 255}, 40)) << r;
}

TEST_F(GlRendererTest, ShapesOutOfViewAreNotDrawnAndLikeShapesShareADrawCall) {
    for (int i = 0; i < 30; ++i)
        Shape(PrimitiveType::Sphere, {float(i % 6) - 3, 1, float(i / 6)}, {1, 1, 1}, {1, 1, 0, 1});
    Shape(PrimitiveType::Sphere, {0, 10, -40}, {1, 1, 1}, {1, 1, 0, 1});  // behind the camera
    Shape(PrimitiveType::Box, {500, 0, 0}, {1, 1, 1}, {1, 1, 0, 1});      // far off to the side
    Draw();
    EXPECT_EQ(renderer.Stats().meshes, 31) << "the floor and 30 spheres";
    // The floor, the spheres (near and coarse ones apart) and the ImGui pass: far fewer than 31.
    EXPECT_LE(renderer.Stats().drawCalls, 8);
}

// Closed shapes leave their back faces out; a mirrored shape, the coarse far copies and a shape
// the camera stands in must still show the right side.
TEST_F(GlRendererTest, ClosedShapesHideWhatIsInsideThemAndShowTheirInsideFromWithin) {
    Sun(60, 0);
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1};
    struct Case {
        PrimitiveType shape;
        Vector3 at;  // the origin is beyond the renderer's full-detail distance, z 10 twice as far
        float mirror;
    };
    const Case cases[] = {{PrimitiveType::Box, {0, 2, 0}, 1},       {PrimitiveType::Box, {0, 2, 0}, -1},
                          {PrimitiveType::Sphere, {0, 2, 0}, 1},    {PrimitiveType::Sphere, {0, 7, -13}, -1},
                          {PrimitiveType::Capsule, {0, 2, 0}, 1},   {PrimitiveType::Capsule, {0, 7, -13}, 1},
                          {PrimitiveType::Cylinder, {0, 2, 0}, -1}, {PrimitiveType::Cylinder, {0, 7, -13}, 1},
                          {PrimitiveType::Sphere, {0, 2, 10}, -1},  {PrimitiveType::Capsule, {0, 2, 10}, 1},
                          {PrimitiveType::Cylinder, {0, 2, 10}, 1}, {PrimitiveType::Box, {0, 2, 10}, -1}};
    for (const Case& c : cases) {
        // A negative x scale mirrors the shape and reverses the winding of its triangles. If the
        // wrong faces were left out, the red box inside would show instead of grey.
        auto& outer = Shape(c.shape, c.at, {4 * c.mirror, 4, 4}, grey);
        auto& inner = Shape(PrimitiveType::Box, c.at, {1, 1, 1}, red);
        outer.material.unlit = inner.material.unlit = true;
        Rgb seen = Seen(Draw(), c.at);
        EXPECT_TRUE(Near(seen, ToRgb(grey), 12)) << static_cast<int>(c.shape) << " at " << c.at.z
                                                 << " mirrored " << (c.mirror < 0) << ": " << seen;
        // Hidden so that it cannot cover the next case, which may stand at the same place.
        outer.gameObject.SetActive(false);
        inner.gameObject.SetActive(false);
    }
    for (PrimitiveType shape : {PrimitiveType::Box, PrimitiveType::Sphere}) {
        // The camera stands at the centre, 1.5 from the walls, so only inner faces can turn the
        // picture blue.
        auto& room = Shape(shape, camera->transform.Position(), {3, 3, 3}, {0, 0, 1, 1});
        room.material.unlit = true;
        Rgb seen = Seen(Draw(), {0, 0, 0});
        EXPECT_TRUE(Near(seen, {0, 0, 255}, 12)) << static_cast<int>(shape) << ": " << seen;
        room.gameObject.SetActive(false);
    }
}

TEST_F(GlRendererTest, LinesAndWorldTextsShowInTheirColours) {
    auto& line = engine::GameObject::Create("Route").AddComponent<engine::LineRenderer>();
    line.SetPositions({{-6, 2, 0}, {6, 2, 0}});
    line.width = 0.5f;
    line.color = {1, 0, 1, 1};
    auto& label = engine::GameObject::Create("Label");
    label.transform.SetPosition({0, 6, 0});
    auto& text = label.AddComponent<engine::TextMesh3D>();
    text.text = "WWWW";
    text.color = {0, 1, 0, 1};
    text.characterSize = 1.5f;
    auto shot = Draw();
    EXPECT_TRUE(Near(Seen(shot, {-3, 2, 0}), {255, 0, 255}, 12)) << Seen(shot, {-3, 2, 0});
    EXPECT_TRUE(Near(Seen(shot, {3, 2, 0}), {255, 0, 255}, 12)) << Seen(shot, {3, 2, 0});
    // The text's letters, around the point it is placed at.
    Vector3 at = camera->WorldToScreenPoint({0, 6, 0});
    int green = 0;
    for (int y = -30; y <= 30; ++y)
        for (int x = -80; x <= 80; ++x)
            green += Near(ColorAt(shot, int(at.x) + x, window.Height() - 1 - int(at.y) + y), {0, 255, 0}, 30);
    EXPECT_GT(green, 40);
    // The second count also shows that the green counted before came from the text and nothing
    // else in the scene.
    text.text.clear();
    shot = Draw();
    green = 0;
    for (int y = -30; y <= 30; ++y)
        for (int x = -80; x <= 80; ++x)
            green += Near(ColorAt(shot, int(at.x) + x, window.Height() - 1 - int(at.y) + y), {0, 255, 0}, 30);
    EXPECT_EQ(green, 0) << "an empty text shows nothing";
}

TEST_F(GlRendererTest, TheOverlayShowsOnlyWhenSwitchedOn) {
    auto off = Draw();
    renderer.overlay = true;
    // This first frame with the overlay is discarded; the next one is compared. Nothing in the
    // scene moves, so the changed pixels are the overlay's.
    Draw();
    auto on = Draw();
    int changed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) changed += on.At(x, y) != off.At(x, y);
    EXPECT_GT(changed, 500) << "the overlay's box in the top-left corner";
    EXPECT_GT(renderer.Stats().frameMilliseconds, 0);
}

}  // namespace
}  // namespace window_test
