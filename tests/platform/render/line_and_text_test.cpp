// Lines and world texts in the draw list.

#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/rendering.h"
#include "platform/render/text_mesh3d.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

namespace engine {
namespace {

// Gathers line renderers and world texts and reads back what reached the draw list. The points of
// all lines share one array, and each line records where its run starts and how many points it
// has. Points in local space are turned into world space on the way, and disabled or blank objects
// leave no entry.
TEST(LineRenderer, PointsLandInTheDrawListInWorldOrLocalSpace) {
    testing::World world;
    auto& route = GameObject::Create("Route").AddComponent<LineRenderer>();
    route.SetPositionCount(2);
    route.SetPosition(0, {0, 10, 0});
    route.SetPosition(1, {50, 10, 80});
    route.width = 0.5f;
    route.color = Color::Yellow();
    auto& local = GameObject::Create("Local").AddComponent<LineRenderer>();
    local.useWorldSpace = false;
    local.loop = true;
    local.transform.SetPosition({1, 0, 0});
    local.SetPositions({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    auto& single = GameObject::Create("Single").AddComponent<LineRenderer>();
    single.SetPositionCount(1);

    DrawList list;
    Rendering::Gather(list);
    ASSERT_EQ(list.lines.size(), 2u);  // a single point is no line
    EXPECT_EQ(list.lines[0].count, 2u);
    EXPECT_EQ(list.lines[0].width, 0.5f);
    EXPECT_EQ(list.lines[0].color, Color::Yellow());
    EXPECT_EQ(list.linePoints[list.lines[0].first + 1], (Vector3{50, 10, 80}));
    // The first line filled slots 0 and 1, so this run starts at 2.
    EXPECT_EQ(list.lines[1].first, 2u);
    EXPECT_TRUE(list.lines[1].loop);
    // Slot 3 is the second local point, {0, 1, 0}, moved by the object's position {1, 0, 0}.
    EXPECT_EQ(list.linePoints[3], (Vector3{1, 1, 0}));

    Log::Clear();
    // With two points the valid indexes are 0 and 1. A write outside them is logged, and a read
    // outside them gives the zero vector.
    route.SetPosition(2, {});
    EXPECT_TRUE(Log::Contains("no point 2 of 2"));
    EXPECT_EQ(route.GetPosition(5), Vector3{});
    (void)single;
}

TEST(TextMesh3D, VisibleTextsAreDrawnAtTheirObjectWithTheirScale) {
    testing::World world;
    auto& damage = GameObject::Create("Damage").AddComponent<TextMesh3D>();
    damage.text = "25";
    damage.color = Color::Red();
    damage.characterSize = 0.2f;
    damage.transform.SetPosition({3, 2, 1});
    damage.transform.SetLocalScale({2, 2, 2});
    GameObject::Create("Blank").AddComponent<TextMesh3D>();
    auto& off = GameObject::Create("Off").AddComponent<TextMesh3D>();
    off.text = "hidden";
    off.SetEnabled(false);

    DrawList list;
    Rendering::Gather(list);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].text, "25");
    EXPECT_EQ(list.texts[0].position, (Vector3{3, 2, 1}));
    // The character size of 0.2 times the object's scale of 2.
    EXPECT_NEAR(list.texts[0].size, 0.4f, 1e-6f);
    EXPECT_EQ(list.texts[0].color, Color::Red());

    damage.text = "50";  // the list reads the text live, in the frame it was gathered
    Rendering::Gather(list);
    EXPECT_EQ(list.texts[0].text, "50");
}

}  // namespace
}  // namespace engine
