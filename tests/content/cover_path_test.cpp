/*
 * Follows a map's cover path from JSON text to objects in the scene. CoverPath::Parse fills a
 * CoverPathLayout or names a fault in the error string, and CoverPath::Build turns the layout into
 * a trigger box and cover points standing on the level's ground. The parsing tests need no world,
 * while the build tests create one first and step it before they look up objects by name. Both
 * halves share one sample text, so changing its numbers changes what both expect.
 */
#include "content/cover_path.h"

#include <gtest/gtest.h>

#include "content/cover_path_trigger.h"
#include "content/level_map.h"
#include "platform/physics/box_collider.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "player/cover_point.h"

namespace {

using korvane::content::CoverPath;
using korvane::content::CoverPathLayout;

// B spells out its optional values and A leaves them out, so the defaults show in A. B stands
// first although its priority is 2, which tells the file's order from the order of priorities.
constexpr const char* kTwoPoints = R"({"coverPath":{"trigger":{"at":[1,2],"size":[6,4]},"points":[
    {"name":"B","priority":2,"at":[10,0],"left":[8,0],"right":[12,0],"yaw":90,"jump":false,
     "slideOffset":false},
    {"name":"A","priority":1,"at":[0,10],"left":[-2,10],"right":[2,10]}]}})";

TEST(CoverPathFile, ReadsTheTriggerAndEachPointWithItsSidesAndDefaults) {
    CoverPathLayout path;
    std::string error;
    ASSERT_TRUE(CoverPath::Parse(kTwoPoints, path, error)) << error;
    // The file's pairs are x and z, so the 2 of [1,2] lands in z and y stays 0 until Build finds
    // the ground.
    EXPECT_EQ(path.trigger, (engine::Vector3{1, 0, 2}));
    EXPECT_EQ(path.triggerSize, (engine::Vector3{6, 3, 4})) << "the box is 3 m tall whatever the file says";
    ASSERT_EQ(path.points.size(), 2u);
    const auto& b = path.points[0];  // kept in the file's order; the priorities order the path
    EXPECT_EQ(b.name, "B");
    EXPECT_EQ(b.priority, 2);
    EXPECT_EQ(b.left, (engine::Vector3{8, 0, 0}));
    EXPECT_EQ(b.right, (engine::Vector3{12, 0, 0}));
    EXPECT_EQ(b.yaw, 90);
    EXPECT_FALSE(b.jump);
    EXPECT_FALSE(b.slideOffset);
    const auto& a = path.points[1];
    EXPECT_EQ(a.position, (engine::Vector3{0, 0, 10}));
    EXPECT_EQ(a.yaw, 0);
    EXPECT_TRUE(a.jump);
    EXPECT_TRUE(a.slideOffset);

    // A map without the entry simply has no path.
    ASSERT_TRUE(CoverPath::Parse(R"({"name":"Plain"})", path, error));
    // The layout still held two points from the first parse, so this also shows that Parse empties
    // what it is given.
    EXPECT_TRUE(path.points.empty());
}

TEST(CoverPathFile, ABrokenEntryNamesItsFaultAndLeavesNoPath) {
    // Each text breaks one thing, and the fault is a fragment to be found in the error. The sizes
    // [0,4] and [6,-1] try zero and a negative number, once on each axis.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{", "not a JSON object"},
        {R"({"coverPath":[1]})", "not an object"},
        {R"({"coverPath":{"points":[]}})", "'trigger' is missing"},
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[0,4]},"points":[]}})", "size is not positive"},
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[6,-1]},"points":[]}})", "size is not positive"},
        {R"({"coverPath":{"trigger":{"at":[0],"size":[6,4]},"points":[]}})", "a point is not [x, z]"},
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[6,4]}}})", "'points' is missing"},
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[6,4]},"points":[3]}})", "a point is not an object"},
        // The first point is whole; the second's fault drops both.
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[6,4]},"points":[
            {"name":"A","priority":1,"at":[0,0],"left":[-1,0],"right":[1,0]},
            {"name":"B","priority":2,"at":[0,5],"right":[1,5]}]}})",
         "'left' is missing"},
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[6,4]},"points":[
            {"name":"A","priority":"first","at":[0,0],"left":[-1,0],"right":[1,0]}]}})",
         "'priority' is not a number"},
        {R"({"coverPath":{"trigger":{"at":[0,0],"size":[6,4]},"points":[
            {"name":"A","priority":1,"at":[0,0],"left":[-1,0],"right":[1,0],"jump":"yes"}]}})",
         "'jump' is not true or false"},
    };
    for (const auto& c : cases) {
        // A new layout for each row, so points found afterwards could only have been left by this
        // row's parse.
        CoverPathLayout path;
        std::string error;
        EXPECT_FALSE(CoverPath::Parse(c.text, path, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_TRUE(path.points.empty()) << c.text;
    }
}

TEST(CoverPathBuild, StandsTheTriggerAndPointsOnTheGroundWithTheirSidesAndFlags) {
    // The world comes before Build, whose objects are looked up and stepped in it.
    engine::testing::World world;
    const auto& map = korvane::content::LevelMap::Layout();
    CoverPathLayout path;
    std::string error;
    ASSERT_TRUE(CoverPath::Parse(kTwoPoints, path, error)) << error;
    CoverPath::Build(path, map);
    world.Step();

    auto* trigger = engine::GameObject::Find("CoverPathTrigger");
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(trigger->GetComponent<korvane::content::CoverPathTrigger>(), nullptr);
    auto* box = trigger->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, path.triggerSize);
    // The box is placed by its centre and is 3 m tall, so the centre stands 3 / 2 = 1.5 m above
    // the ground at x 1, z 2.
    EXPECT_NEAR(trigger->transform.Position().y - map.GroundHeight(1, 2), 1.5f, 1e-4f)
        << "its foot on the ground";

    auto* b = engine::GameObject::Find("B");
    ASSERT_NE(b, nullptr);
    auto* point = b->GetComponent<Korvane::Player::CoverPoint>();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->prorityIndex, 2);
    EXPECT_FALSE(point->isSlideOffset);
    // The main cover uses the point's own transform; the sides stand in other places and need
    // transforms of their own.
    EXPECT_EQ(point->mainCover.myTransform.Get(), &b->transform);
    EXPECT_NEAR(b->transform.Position().y, map.GroundHeight(10, 0), 1e-4f);
    EXPECT_NEAR(b->transform.Forward().x, 1, 1e-4f) << "a yaw of 90 faces east";
    // The side is held by reference, so the checks read the component's own covers and not copies.
    const struct {
        const Korvane::Player::CoverPoint::Cover& side;
        engine::Vector3 at;
    } sides[] = {{point->leftCover, path.points[0].left}, {point->rightCover, path.points[0].right}};
    for (const auto& s : sides) {
        ASSERT_TRUE(s.side.CanTake());
        const engine::Vector3 where = s.side.myTransform->Position();
        // The sides are places on the map, not offsets that turn with the point: B has a yaw of
        // 90, yet its left stays at x 8, z 0.
        EXPECT_NEAR(where.x, s.at.x, 1e-4f);
        EXPECT_NEAR(where.z, s.at.z, 1e-4f);
        // Each side takes the ground height under its own x and z, so on a slope it may stand
        // higher or lower than the point.
        EXPECT_NEAR(where.y, map.GroundHeight(s.at.x, s.at.z), 1e-4f);
        EXPECT_FALSE(s.side.isJump) << "the point's jump holds for each of its sides";
    }
    EXPECT_FALSE(point->mainCover.isJump);
    auto* a = engine::GameObject::Find("A")->GetComponent<Korvane::Player::CoverPoint>();
    // A gives no jump in the file, so the default of true has to reach all three covers.
    EXPECT_TRUE(a->mainCover.isJump && a->leftCover.isJump && a->rightCover.isJump);
}

TEST(CoverPathBuild, APathWithoutPointsBuildsNothing) {
    engine::testing::World world;
    CoverPathLayout path;
    // Only the trigger's place is set and the list of points stays empty; a trigger alone must not
    // be built.
    path.trigger = {1, 0, 2};
    CoverPath::Build(path, korvane::content::LevelMap::Layout());
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("CoverPath"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("CoverPathTrigger"), nullptr);
}

}  // namespace
