/*
 * Checks how anchors, pivot, size and scale turn into screen rectangles, and how a canvas picks
 * its scale from the screen size. Most tests build a small hierarchy, change one side, such as the
 * anchored position, the Transform, the parent or the screen, and read the other. Many read
 * results with no frame in between; others step first, to see what the frame's layout writes to
 * the Transform. The last test counts layout work, so it depends on how many rectangles it
 * creates.
 */
#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using engine::testing::MakeCanvas;
using engine::testing::MakeWidget;

namespace {

// Allows a thousandth of a pixel for rounding and prints the whole rectangle whichever part is
// off.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << ::testing::PrintToString(actual);
}

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << ::testing::PrintToString(actual);
}

// The anchoring values are in the parent's units and the expected rectangle in screen pixels,
// given by its bottom-left corner and its size.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;
};

// A 400 x 200 panel scaled by 2 in the middle of the 1920 x 1080 screen covers
// x 560..1360, y 340..740; one child unit is two pixels.
TEST(RectTransform, ChildScreenRectFollowsAnchorsPivotAndPositionUnderAScaledParent) {
    // For the bottom-left case the anchor is at 560, 340; an offset of 10, 20 doubles to 20, 40
    // and gives 580, 380. For the stretched case the size is the parent's plus sizeDelta: 400 - 20
    // = 380 units, or 760 pixels. With the pivot off centre, the point 960 + 60, 540 is the
    // top-left corner, so the bottom lies at 540 - 80 = 460.
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {860, 490, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {580, 380, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1240, 620, 100, 100}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {580, 360, 760, 360}},
        {"band along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {560, 660, 800, 80}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {30, 0}, {60, 40}, {1020, 460, 120, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        Canvas& canvas = MakeCanvas();
        GameObject& panel = GameObject::Create("Panel", &canvas.transform);
        RectTransform& pr = RectTransform::Of(panel);
        pr.sizeDelta = {400, 200};
        pr.SetLocalScale({2, 2, 1});
        GameObject& child = GameObject::Create("Child", &panel.transform);
        RectTransform& r = RectTransform::Of(child);
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.sizeDelta = c.sizeDelta;
        r.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(r.ScreenRect(), c.screen);
        // Reading the position back must return what was set, not a value in pixels.
        ExpectNear(r.AnchoredPosition(), c.anchoredPosition);
    }
}

TEST(Canvas, ScalesFromItsReferenceResolution) {
    // Match 0 follows the width, 1 the height, and values between blend the two ratios as powers.
    // At 1920x540 the ratios are 1 and 0.5, and a match of 0.5 gives the square root of 0.5, about
    // 0.707, not the average 0.75.
    struct Case {
        int width, height;
        float match, scale;
    } cases[] = {
        {1920, 1080, 0.5f, 1}, {3840, 2160, 0.5f, 2}, {1280, 720, 0, 2.0f / 3},
        {1920, 540, 0, 1},     {1920, 540, 1, 0.5f},  {1920, 540, 0.5f, 0.70710678f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        engine::testing::World world;
        Screen::SetSize(c.width, c.height);
        Canvas& canvas = MakeCanvas();
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        // The canvas covers the screen whatever the scale.
        ExpectRect(canvas.GetRectTransform().ScreenRect(),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST(Canvas, ExpandKeepsTheWholeReferenceRectangleOnScreen) {
    // The smaller of the two ratios wins. For 1080x1920 these are 0.5625 and about 1.78, so the
    // scale is 0.5625 and the canvas measures 1920 by about 3413 units.
    struct Case {
        int width, height;
        float scale;
    } cases[] = {
        {1920, 1080, 1}, {2400, 1080, 1}, {1440, 1080, 0.75f}, {1280, 720, 2.0f / 3}, {1080, 1920, 0.5625f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        engine::testing::World world;
        Screen::SetSize(c.width, c.height);
        Canvas& canvas = MakeCanvas();
        canvas.scaleMode = Canvas::ScaleMode::Expand;
        canvas.matchWidthOrHeight = 0;  // not used when expanding
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        // No frame runs in this test, so the canvas is refreshed by hand before its size is read.
        canvas.Refresh();
        Vector2 units = canvas.GetRectTransform().Size();
        // The small slack is for rounding in the division by the scale.
        EXPECT_GE(units.x, 1920 - 0.01f);
        EXPECT_GE(units.y, 1080 - 0.01f);
    }
}

TEST(Canvas, ABadReferenceResolutionDrawsUnscaledAndSaysSo) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    canvas.referenceResolution = {0, 1080};
    // A reference width of zero gives no usable ratio, so the scale falls back to 1.
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_TRUE(Log::Contains("reference resolution"));
}

TEST(RectTransform, CornerAnchoredElementsStayInTheirCornersWhenTheScreenChanges) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    GameObject& go = GameObject::Create("Pause", &canvas.transform);
    RectTransform& r = RectTransform::Of(go);
    // Anchors and pivot share the top-right corner, so the offset is the gap between the two
    // corners.
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    r.sizeDelta = {100, 100};
    r.SetAnchoredPosition({-20, -20});
    world.Step();
    // The corner is at 1920 - 20, 1080 - 20, and the rectangle reaches 100 back from there: 1800,
    // 960.
    ExpectRect(r.ScreenRect(), {1800, 960, 100, 100});

    Screen::SetSize(960, 540);  // scale 0.5
    world.Step();
    // At half scale the gap of 20 units is 10 pixels, which puts the pivot at 950, 530. The
    // anchored position stays in units and must not change.
    ExpectNear({go.transform.Position().x, go.transform.Position().y}, {950, 530});
    ExpectRect(r.ScreenRect(), {900, 480, 50, 50});
    ExpectNear(r.AnchoredPosition(), {-20, -20});
}

TEST(RectTransform, TheTransformPositionIsThePivotOnScreen) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeWidget("Panel", canvas.transform, {1500, 300}, {300, 300});
    panel.transform.SetLocalScale({0.5f, 0.5f, 1});
    // The scaled panel starts at 1425, 225 on screen, so 50, 250 inside it comes out at 1450, 350.
    GameObject& target = MakeWidget("Target", panel.transform, {50, 250}, {20, 20});
    GameObject& flyer = MakeWidget("Flyer", canvas.transform, {100, 100}, {40, 40});
    EXPECT_EQ(flyer.transform.Position(), Vector3(100, 100, 0));

    // What a world-space tween to another element does.
    flyer.transform.SetPosition(target.transform.Position());
    ExpectNear(RectTransform::Of(flyer).ScreenCenter(), RectTransform::Of(target).ScreenCenter());
    // The flyer hangs from the canvas's bottom-left corner at scale 1, so its anchored position
    // equals its screen position.
    ExpectNear(RectTransform::Of(flyer).AnchoredPosition(), RectTransform::Of(target).ScreenCenter());
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    GameObject& item = GameObject::Create("Item", &canvas.transform);
    RectTransform& r = RectTransform::Of(item);
    item.transform.SetLocalPosition({-500, 0, 0});
    // The item keeps its default anchors in the middle of the canvas, so local and anchored
    // position are the same numbers.
    ExpectNear(r.AnchoredPosition(), {-500, 0});
    r.SetAnchoredPositionY(800);
    // Setting one coordinate must keep the other, here the -500 that came in through the
    // Transform.
    EXPECT_EQ(item.transform.LocalPosition(), Vector3(-500, 800, 0));
    r.SetAnchoredPositionX(0);
    ExpectNear(r.AnchoredPosition(), {0, 800});
    // 540 + 800 = 1340 is above the screen; positions are not held inside it.
    ExpectNear(r.ScreenCenter(), {960, 1340});
}

TEST(RectTransform, NewAnchorsTakeTheElementAlongWithItsAnchoredPosition) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    GameObject& crosshair = GameObject::Create("Crosshair", &canvas.transform);
    RectTransform& r = RectTransform::Of(crosshair);
    r.sizeDelta = {10, 10};
    r.anchorMin = r.anchorMax = {0.25f, 0.75f};  // a viewport position
    world.Step();
    // A quarter of 1920 and three quarters of 1080.
    ExpectNear(r.ScreenCenter(), {480, 810});
    EXPECT_EQ(crosshair.transform.Position(), Vector3(480, 810, 0))
        << "the frame's layout moved the Transform";
    // The anchored position is measured from the anchors, so moving them moves the element and
    // leaves the offset at zero.
    ExpectNear(r.AnchoredPosition(), {0, 0});
}

TEST(RectTransform, ReparentingKeepingTheWorldPoseKeepsTheScreenPlace) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    GameObject& group = MakeWidget("Group", canvas.transform, {1200, 700}, {400, 400});
    group.transform.SetLocalScale({2, 2, 1});
    GameObject& entry = MakeWidget("Entry", canvas.transform, {300, 200}, {50, 50});
    // The second argument keeps the place on screen, so the anchored position has to be worked out
    // anew for the scaled parent.
    entry.transform.SetParent(&group.transform, true);
    ExpectNear(RectTransform::Of(entry).ScreenCenter(), {300, 200});
    // Relative to the group's bottom-left anchor: (300 - 800, 200 - 300) screen pixels, halved.
    ExpectNear(RectTransform::Of(entry).AnchoredPosition(), {-250, -50});
}

TEST(RectTransform, APrefabPlacedUnderAParentKeepsItsAnchoredPosition) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    Prefab popup{"Popup", []() -> GameObject& {
                     GameObject& go = GameObject::Create("Popup");
                     RectTransform& r = RectTransform::Of(go);
                     r.anchorMin = r.anchorMax = r.pivot = {1, 1};
                     r.sizeDelta = {200, 100};
                     // Set while the object has no parent, so the value must be kept as an offset
                     // and not turned into a fixed place.
                     r.SetAnchoredPosition({-10, -10});
                     return go;
                 }};
    GameObject& go = Instantiate(popup, &canvas.transform);
    // The corner lands at 1910, 1070, and the 200 by 100 popup reaches back to 1710, 970.
    ExpectRect(RectTransform::Of(go).ScreenRect(), {1710, 970, 200, 100});
    ExpectNear(RectTransform::Of(go).AnchoredPosition(), {-10, -10});
}

}  // namespace

// The frame's layout works a rectangle out again only when what it depends on changed, and
// then the rectangles under it too, while a rectangle moved from outside is still followed.
TEST(RectTransform, TheFramesLayoutRedoesOnlyWhatChanged) {
    engine::testing::World world;
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeWidget("Panel", canvas.transform, {500, 500}, {400, 400});
    GameObject& stretched = GameObject::Create("Stretched", &panel.transform);
    RectTransform& sr = RectTransform::Of(stretched);
    sr.anchorMin = {0, 0};
    sr.anchorMax = {1, 1};
    sr.sizeDelta = {-20, -20};
    GameObject& other = MakeWidget("Other", canvas.transform, {1500, 500}, {100, 100});
    world.Step();
    // Returns the layouts done since its last call. It keeps the running start value itself, so
    // each call also resets the count.
    auto computed = [start = RectTransform::LayoutsComputed()]() mutable {
        auto now = RectTransform::LayoutsComputed();
        auto n = now - start;
        start = now;
        return n;
    };
    computed();
    world.Step(3);
    EXPECT_EQ(computed(), 0u) << "a steady frame recomputes nothing";

    RectTransform::Of(panel).sizeDelta = {600, 400};
    world.Step();
    EXPECT_EQ(computed(), 2u) << "the panel and the rectangle stretched inside it";
    // The panel now spans x 200 to 800 and y 300 to 700. A sizeDelta of -20 leaves a margin of 10
    // on each side.
    ExpectRect(sr.ScreenRect(), {210, 310, 580, 380});

    RectTransform::Of(other).anchorMin = RectTransform::Of(other).anchorMax = {1, 0};
    world.Step();
    // The element has no children and the panel beside it is untouched, so a single rectangle is
    // worked out.
    EXPECT_EQ(computed(), 1u);

    // Moved by a tween: no anchoring changed, yet the anchored position follows the Transform.
    other.transform.SetLocalPosition(other.transform.LocalPosition() + Vector3{10, 0, 0});
    world.Step();
    // Following a moved Transform updates the anchored position, here from 1500 to 1510, without
    // counting as a new layout.
    EXPECT_EQ(computed(), 0u);
    ExpectNear(RectTransform::Of(other).AnchoredPosition(), {1510, 500});
}
