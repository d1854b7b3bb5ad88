/*
 * Builds navigation meshes from small levels of boxes and triangles, then checks path, sampling
 * and random-point queries against footprints worked out from the same boxes. The mesh sits behind
 * static NavMesh calls and belongs to the live World, so a test needs a World first, then a
 * successful build, and only then its queries. Fixture tests share one level with a block and an
 * island, while the others make their own World and level. The last test takes a mesh through
 * save, clear and load.
 */
#include "platform/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_source.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "test_levels.h"

using namespace engine;
using navtest::Block;
using navtest::Floor;
using navtest::Footprint;
using navtest::GroundDistance;
using navtest::kBlockSize;

namespace {

// The World is a member, so it exists before SetUp builds into it. The assertion there is fatal,
// and GoogleTest then skips the test body, so no query runs against a level that failed to build.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NavMesh::Build(navtest::BlockAndIsland())); }
    engine::testing::World world;
};

TEST_F(NavMeshTest, PathGoesAroundTheBlockAndIsLongerThanTheStraightLine) {
    // The block covers -2 to 2 in x and z. The straight line drifts only from z = 0.5 to z = -0.5,
    // so it cuts right through.
    Vector3 from{-10, 0, 0.5f}, to{10, 0, -0.5f};
    NavMeshPath path = NavMesh::CalculatePath(from, to);

    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would go through the block";
    EXPECT_LT(GroundDistance(path.corners.front(), from), 0.05f);
    EXPECT_LT(GroundDistance(path.corners.back(), to), 0.05f);
    // Straight is about 20.02 m, and a route touching the block's bare corners about 20.52 m. The
    // margin is therefore passed only by a path that also keeps some distance from those corners.
    EXPECT_GT(path.Length(), Vector3::Distance(from, to) + 0.5f);

    Footprint block = Footprint::Of({}, kBlockSize);
    // Corners are held to the block grown by 0.25 m, reaching 2.25 m from its centre, while the
    // segments between them only have to miss the block itself.
    Footprint clearance = Footprint::Of({}, kBlockSize, 0.25f);
    for (std::size_t i = 0; i < path.corners.size(); ++i) {
        EXPECT_FALSE(clearance.Contains(path.corners[i])) << "corner " << i << " hugs the block";
        if (i > 0) {
            EXPECT_FALSE(block.Crosses(path.corners[i - 1], path.corners[i])) << "segment " << i;
        }
    }
}

TEST_F(NavMeshTest, UnreachableIslandGivesAPartialPathToTheNearestEdge) {
    // The floor ends at x = 15 and the island starts at x = 25, so nothing joins them. The path
    // has to stop at the reachable point closest to the goal.
    NavMeshPath path = NavMesh::CalculatePath({0, 0, 8}, {30, 0, 0});

    ASSERT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    Vector3 end = path.corners.back();
    EXPECT_GT(end.x, 13.5f) << "the path should end at the east edge of the floor";
    EXPECT_LT(end.x, 15.0f);
    // The tiny reach of 0.05 m shows that the end lies on the mesh and was not just clamped to the
    // floor's outline.
    EXPECT_TRUE(NavMesh::SamplePosition(end, 0.05f).has_value());
}

TEST_F(NavMeshTest, PathsThatCannotStartOrEndOnTheMeshAreInvalid) {
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    // One endpoint in each case is on open floor, so the other one must cause the failure. The
    // misses are 25 m past the floor's edge, 6 m above it, 2 m deep in the block, 45 m past the
    // edge, and a NaN, which could slip through a range check because its comparisons are false.
    const Case cases[] = {
        {"from beside the level", {0, 0, 40}, {0, 0, -10}},
        {"from high above the floor", {-10, 6, 0}, {10, 0, 0}},
        {"from inside the block", {0, 0, 0}, {10, 0, 0}},
        {"to far beyond the level", {-10, 0, 0}, {0, 0, 60}},
        {"from a point that is not a number", {std::nanf(""), 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        NavMeshPath path = NavMesh::CalculatePath(c.from, c.to);
        EXPECT_EQ(path.status, NavMeshPathStatus::Invalid) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointOnlyWithinItsDistance) {
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    // The reaches bracket the real gaps. (5, 1, 6) is 1 m above the floor, so 1.5 finds it and 0.8
    // does not. (16, 0, 0) is 1 m off the floor's edge, but the mesh stops short of that edge, so
    // 1.0 is not enough. The block's centre is 2 m from its faces, so 1.0 fails and 4.0 succeeds.
    const Case cases[] = {
        {"above the floor, in reach", {5, 1, 6}, 1.5f, true},
        {"above the floor, out of reach", {5, 1, 6}, 0.8f, false},
        {"on the floor", {-7, 0, -7}, 0.1f, true},
        {"beside the floor's edge, in reach", {16, 0, 0}, 2.5f, true},
        {"beside the floor's edge, out of reach", {16, 0, 0}, 1.0f, false},
        {"in the block, out of reach", {0, 0, 0}, 1.0f, false},
        {"in the block, in reach", {0, 0, 0}, 4.0f, true},
        {"negative distance", {5, 0, 6}, -1.0f, false},
    };
    for (const Case& c : cases) {
        std::optional<Vector3> hit = NavMesh::SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found) << c.what;
        if (!hit) continue;
        EXPECT_LE(Vector3::Distance(*hit, c.point), c.maxDistance) << c.what;
        EXPECT_NEAR(hit->y, 0.0f, 0.25f) << c.what << ": the floor's top is at 0";
        EXPECT_FALSE(Footprint::Of({}, kBlockSize).Contains(*hit)) << c.what;
    }
    // Straight above the floor the nearest point is straight below.
    std::optional<Vector3> below = NavMesh::SamplePosition({5, 1, 6}, 1.5f);
    ASSERT_TRUE(below);
    EXPECT_LT(GroundDistance(*below, {5, 0, 6}), 0.01f);
}

// Draws from a fresh World seeded with `seed`, checking that every point is on its mesh.
std::vector<Vector3> DrawRandomPoints(std::uint64_t seed, int count) {
    // Random state and mesh both come from this local World, so two calls with one seed start out
    // equal. The points are returned as plain values and stay valid after the World is gone.
    engine::testing::World world(seed);
    // GoogleTest's fatal assertions need a function that returns void, so failures here are
    // recorded and the function carries on.
    EXPECT_TRUE(NavMesh::Build({Floor(30), Block({}, kBlockSize)}));
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        std::optional<Vector3> p = NavMesh::RandomPoint({1, 0, 1}, 5);
        // A failed draw leaves the list shorter than count, which the caller's size check then
        // notices.
        if (!p) {
            ADD_FAILURE() << "draw " << i << " found no point";
            continue;
        }
        std::optional<Vector3> onMesh = NavMesh::SamplePosition(*p, 0.05f);
        // The has-value test comes first, so an empty result is reported as a failure and never
        // dereferenced.
        EXPECT_TRUE(onMesh && Vector3::Distance(*onMesh, *p) < 0.05f) << "draw " << i << " is off the mesh";
        points.push_back(*p);
    }
    return points;
}

TEST(NavMeshRandomPoint, LiesOnTheMeshWithinTheRadiusAndRepeatsForTheSameSeed) {
    // The circle's centre (1, 0, 1) lies inside the block, so simply handing back the centre would
    // fail the footprint check below.
    std::vector<Vector3> first = DrawRandomPoints(7, 40);
    ASSERT_EQ(first.size(), 40u);
    float spread = 0;
    for (Vector3 p : first) {
        EXPECT_LE(GroundDistance(p, {1, 0, 1}), 5.0f);
        EXPECT_FALSE(Footprint::Of({}, kBlockSize).Contains(p)) << "no point inside the block";
        // Spread is the largest distance from the first draw. A generator that kept returning one
        // point would leave it at 0.
        spread = std::max(spread, GroundDistance(p, first.front()));
    }
    EXPECT_GT(spread, 2.0f) << "the points should cover the circle, not sit in one spot";

    std::vector<Vector3> again = DrawRandomPoints(7, 40);
    ASSERT_EQ(again.size(), first.size());
    // The comparison is exact, without tolerance, because the same seed has to reproduce the same
    // points.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]) << "draw " << i;

    EXPECT_NE(first, DrawRandomPoints(8, 40)) << "another seed should give other points";
}

TEST_F(NavMeshTest, RandomPointNeedsAMeshNearTheCentreAndARadius) {
    // Each call breaks one condition. The first centre is 45 m past the floor's edge, while the
    // other two sit on open floor and fail only through a zero or infinite radius.
    EXPECT_FALSE(NavMesh::RandomPoint({0, 0, 60}, 5));
    EXPECT_FALSE(NavMesh::RandomPoint({5, 0, 5}, 0));
    EXPECT_FALSE(NavMesh::RandomPoint({5, 0, 5}, std::numeric_limits<float>::infinity()));
    // A circle that only reaches the island stays on the island.
    for (int i = 0; i < 10; ++i) {
        // The island covers x = 25 to 35, so this circle from 27 to 33 fits inside it and the main
        // floor, ending at x = 15, is out of reach.
        std::optional<Vector3> p = NavMesh::RandomPoint({30, 0, 0}, 3);
        ASSERT_TRUE(p);
        EXPECT_LE(GroundDistance(*p, {30, 0, 0}), 3.0f);
    }
}

TEST(NavMeshBuild, LargeLevelIsBuiltInTilesAndPathsCrossThem) {
    engine::testing::World world;
    std::vector<NavMeshBuildSource> level{Floor(200)};
    // Walls across the level with a gap at alternate ends make a long zig-zag.
    for (int i = -2; i <= 2; ++i) {
        // Even walls are centred at x = -10 and span -100 to 80, leaving a 20 m gap on the right.
        // Odd ones span -80 to 100, with the gap on the left. Testing against 0 matters because -1
        // % 2 is -1 in C++.
        float gapSide = i % 2 == 0 ? 1.0f : -1.0f;
        level.push_back(Block({gapSide * -10.0f, 0, i * 35.0f}, {180, 3, 1}));
    }
    ASSERT_TRUE(NavMesh::Build(level));
    // 200 m at 0.3 m per cell is about 667 cells a side. The log line is the evidence that the
    // build split the level, since the path alone would not show it.
    EXPECT_TRUE(Log::Contains("tiles")) << "a 200 m level at 0.3 m cells is larger than one tile";

    NavMeshPath path = NavMesh::CalculatePath({-95, 0, -95}, {95, 0, 95});
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_LT(GroundDistance(path.corners.back(), {95, 0, 95}), 0.05f);
    // The sideways travel alone is at least 175 + 4 × 160 + 15 = 830 m, from x = -95 through gaps
    // at 80 and -80 in turn and on to 95. The bound of 750 leaves slack, yet skipping a wall would
    // fall below it.
    EXPECT_GT(path.Length(), 5 * 150.0f) << "the path must weave through the gaps";
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (int w = -2; w <= 2; ++w) {
            // This must repeat the placement used when building, or the crossings would be checked
            // against walls that stand elsewhere.
            float gapSide = w % 2 == 0 ? 1.0f : -1.0f;
            Footprint wall = Footprint::Of({gapSide * -10.0f, 0, w * 35.0f}, {180, 3, 1});
            EXPECT_FALSE(wall.Crosses(path.corners[i - 1], path.corners[i]))
                << "segment " << i << " wall " << w;
        }
}

TEST(NavMeshBuild, ThinWallsAndTallBoxesAreSolid) {
    engine::testing::World world;
    // A wall thinner than a cell, and a box taller than an agent whose inside must not be floor.
    ASSERT_TRUE(NavMesh::Build({Floor(30), Block({0, 0, 5}, {20, 3, 0.1f}), Block({0, 0, -6}, {6, 5, 6})}));
    // The wall spans x = -10 to 10 at z = 5. Going straight through would take 6 m, while rounding
    // an end takes about 2 × 10.4 = 20.9 m.
    NavMeshPath path = NavMesh::CalculatePath({0, 0, 2}, {0, 0, 8});
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(path.Length(), 19.0f) << "the path must go round the thin wall, not through it";
    // The box's sides are 3 m from its centre, so a reach of 2 m could only find floor inside it.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -6}, 2.0f)) << "no floor inside the tall box";
}

TEST(NavMeshBuild, RotatedBoxBlocksAlongItsOwnAxes) {
    engine::testing::World world;
    // A long wall turned 45 degrees: its unrotated footprint would leave (3, 0, 3) free.
    ASSERT_TRUE(NavMesh::Build(
        {Floor(30), NavMeshBuildSource::Box({0, 1.5f, 0}, {16, 3, 1}, Quaternion::Euler(0, 45, 0), false)}));
    // The turned wall runs along x = -z. (3, 0, -3) is 4.24 m along it, within its half length of
    // 8 m, while (3, 0, 3) is the same distance off to the side. (7, 0, 0) would be covered only
    // if the rotation were ignored.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, -3}, 0.3f)) << "on the turned wall";
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, 0.3f)) << "beside the turned wall";
    EXPECT_TRUE(NavMesh::SamplePosition({7, 0, 0}, 0.3f)) << "where the wall would stand unturned";
}

TEST(NavMeshBuild, MeshFloorIsWalkedOnOnlyByFacesThatLookUp) {
    // Winding decides which way a face looks. For 0, 1, 2 the edges (0, 0, 20) and (20, 0, 20)
    // have the cross product (0, 400, 0), pointing up. Swapping the last two indices turns it
    // down.
    std::vector<Vector3> quad{{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    {
        // Each part has its own scope, so its World and mesh are gone before the next part starts.
        engine::testing::World world;
        ASSERT_TRUE(NavMesh::Build({NavMeshBuildSource::Mesh(quad, {0, 1, 2, 0, 2, 3})}));
        EXPECT_EQ(NavMesh::CalculatePath({-8, 0, -8}, {8, 0, 8}).status, NavMeshPathStatus::Complete);
    }
    {
        engine::testing::World world;
        EXPECT_FALSE(NavMesh::Build({NavMeshBuildSource::Mesh(quad, {0, 2, 1, 0, 3, 2})}))
            << "the same floor seen from below is a ceiling";
        EXPECT_FALSE(NavMesh::IsBuilt());
    }
    {
        engine::testing::World world;
        // A 30 degree ramp: walked on under the default slope limit, not under 25 degrees.
        float rise = 5 * std::tan(30 * Mathf::Deg2Rad);
        std::vector<Vector3> ramp{{-5, 0, 0}, {-5, rise, 5}, {5, rise, 5}, {5, 0, 0}};
        ASSERT_TRUE(NavMesh::Build({NavMeshBuildSource::Mesh(ramp, {0, 1, 2, 0, 2, 3})}));
        // Halfway up, the surface is at rise / 2, about 1.44 m. The query starts 0.5 m above that,
        // so the height check shows the hit landed on the slope.
        std::optional<Vector3> onRamp = NavMesh::SamplePosition({0, rise / 2 + 0.5f, 2.5f}, 1.0f);
        ASSERT_TRUE(onRamp);
        EXPECT_NEAR(onRamp->y, rise / 2, 0.15f);
        NavMeshBuildSettings strict;
        strict.maxSlope = 25;
        // The ramp is the only source, so ruling out its slope leaves nothing to walk on and the
        // whole build fails.
        EXPECT_FALSE(NavMesh::Build({NavMeshBuildSource::Mesh(ramp, {0, 1, 2, 0, 2, 3})}, strict));
    }
}

TEST(NavMeshBuild, MalformedSourcesAreLoggedAndLeftOut) {
    struct Case {
        const char* what;
        NavMeshBuildSource source;
        const char* logged;
    };
    const float nan = std::nanf("");
    std::vector<Vector3> tri{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three vertices allow indices 0 to 2, so 7 and -1 miss at either end. An empty list counts as
    // malformed too, although its length divides by three.
    const Case cases[] = {
        {"index past the vertices", NavMeshBuildSource::Mesh(tri, {0, 1, 7}), "refers to vertex 7"},
        {"negative index", NavMeshBuildSource::Mesh(tri, {0, -1, 2}), "refers to vertex -1"},
        {"indices not in threes", NavMeshBuildSource::Mesh(tri, {0, 1}), "not a whole number of triangles"},
        {"no indices", NavMeshBuildSource::Mesh(tri, {}), "not a whole number of triangles"},
        {"vertex not a number", NavMeshBuildSource::Mesh({{0, nan, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}),
         "not a finite number"},
        {"box size not a number", NavMeshBuildSource::Box({}, {nan, 1, 1}), "out of range"},
        {"negative box size", NavMeshBuildSource::Box({}, {1, -1, 1}), "out of range"},
    };
    for (const Case& c : cases) {
        engine::testing::World world;
        // The bad source is paired with a good floor, so success means it was dropped alone. The
        // path afterwards shows that it did not spoil the floor.
        EXPECT_TRUE(NavMesh::Build({Floor(20), c.source})) << c.what << ": the good floor still builds";
        EXPECT_TRUE(Log::Contains(c.logged)) << c.what;
        EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).status, NavMeshPathStatus::Complete)
            << c.what;
    }
}

TEST(NavMeshBuild, SettingsOutOfRangeFallBackToDefaults) {
    struct Case {
        const char* what;
        NavMeshBuildSettings settings;
        const char* logged;
    };
    // Starts from default settings and changes one field, so a logged message or failure can be
    // traced to that field.
    auto with = [](auto change) {
        NavMeshBuildSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"zero cell size", with([](auto& s) { s.cellSize = 0; }), "cellSize"},
        {"cell height not a number", with([](auto& s) { s.cellHeight = std::nanf(""); }), "cellHeight"},
        {"negative radius", with([](auto& s) { s.agentRadius = -1; }), "agentRadius"},
        {"slope past vertical", with([](auto& s) { s.maxSlope = 120; }), "maxSlope"},
        {"tiny tiles", with([](auto& s) { s.tileSize = 2; }), "tileSize"},
    };
    for (const Case& c : cases) {
        engine::testing::World world;
        EXPECT_TRUE(NavMesh::Build({Floor(20)}, c.settings)) << c.what;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.what;
        EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).status, NavMeshPathStatus::Complete)
            << c.what;
    }
}

TEST(NavMeshBuild, FailedBuildLeavesNoMeshAndQueriesFindNothing) {
    engine::testing::World world;
    // This first build matters: without an existing mesh, the checks after the failed rebuild
    // would pass even if the old one were kept.
    ASSERT_TRUE(NavMesh::Build({Floor(20)}));
    EXPECT_FALSE(NavMesh::Build({})) << "nothing to build";
    EXPECT_TRUE(Log::Contains("no usable geometry"));
    EXPECT_FALSE(NavMesh::IsBuilt()) << "a rebuild replaces the old mesh even when it fails";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5));
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).status, NavMeshPathStatus::Invalid);
    EXPECT_FALSE(NavMesh::RandomPoint({0, 0, 0}, 5));

    // A level too large for the reference width is refused, not attempted.
    NavMeshBuildSettings fine;
    // At 0.01 m per cell a 2000 m floor is 200,000 cells a side, and the small tiles push the tile
    // count higher still.
    fine.cellSize = 0.01f;
    fine.tileSize = 16;
    EXPECT_FALSE(NavMesh::Build({Floor(2000)}, fine));
    EXPECT_TRUE(Log::Contains("tiles, more than"));
}

TEST(NavMeshBuild, TheMeshBelongsToItsWorld) {
    {
        engine::testing::World world;
        ASSERT_TRUE(NavMesh::Build({Floor(20)}));
        EXPECT_TRUE(NavMesh::IsBuilt());
    }
    engine::testing::World next;
    // The old World ended with the scope above, and a new one must not inherit its mesh.
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5));
}

// An object carrying an upright block, standing on y = 0 of its parent.
NavMeshSource& BlockSource(std::string name, Vector3 footCenter, Vector3 size, Transform* parent = nullptr) {
    auto& go = GameObject::Create(std::move(name), parent);
    go.transform.SetLocalPosition(footCenter);
    auto& source = go.AddComponent<NavMeshSource>();
    source.walkable = false;
    // Raising the box by half its height puts the object's own position at the foot: with size.y =
    // 3 the centre is at 1.5 and the box spans 0 to 3.
    source.center = {0, size.y * 0.5f, 0};
    source.size = size;
    return source;
}

TEST(NavMeshBuild, BuildFromSceneTakesActiveSourcesInWorldSpace) {
    engine::testing::World world;
    auto& floor = GameObject::Create("floor");
    floor.transform.SetPosition({0, -0.5f, 0});
    auto& floorSource = floor.AddComponent<NavMeshSource>();
    floorSource.size = {30, 1, 30};

    // The block is given in its parent's space: moved and scaled.
    auto& parent = GameObject::Create("props");
    parent.transform.SetPosition({5, 0, 0});
    parent.transform.SetLocalScale({2, 1, 2});
    BlockSource("block", {0, 0, 0}, {2, 3, 2}, &parent.transform);  // 4 m across in the world
    // Both left-out blocks would cover their sample points by 2 m on every side, so the 0.3 m
    // samples below succeed only if these sources are ignored.
    BlockSource("hidden", {-5, 0, 0}, {4, 3, 4}).gameObject.SetActive(false);
    BlockSource("disabled", {-10, 0, 0}, {4, 3, 4}).SetEnabled(false);

    ASSERT_TRUE(NavMesh::BuildFromScene());
    // Scaled, the block spans x = 3 to 7 and covers 6.5. Without the parent's scale it would end
    // at x = 6.
    EXPECT_FALSE(NavMesh::SamplePosition({6.5f, 0, 0}, 0.3f)) << "inside the scaled block";
    EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, 0}, 0.3f)) << "the inactive block is left out";
    EXPECT_TRUE(NavMesh::SamplePosition({-10, 0, 0}, 0.3f)) << "the disabled block is left out";
    EXPECT_TRUE(NavMesh::SamplePosition({8.5f, 0, 0}, 0.3f)) << "past the scaled block";
}

TEST(NavMeshBuild, MirroredMeshSourceStaysWalkable) {
    engine::testing::World world;
    auto& floor = GameObject::Create("floor");
    // Mirroring one axis reverses the winding. The first triangle's upward normal of 400 becomes
    // -400, so the floor would count as a ceiling unless the build allows for the flip.
    floor.transform.SetLocalScale({-1, 1, 1});
    auto& source = floor.AddComponent<NavMeshSource>();
    source.shape = NavMeshBuildSource::Shape::Mesh;
    source.vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    source.indices = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(NavMesh::BuildFromScene());
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, 0.1f));
}

}  // namespace

namespace {

TEST(NavMeshSaved, ReadsBackTheSameMeshAndRefusesDamagedBytes) {
    engine::testing::World world;
    ASSERT_TRUE(engine::NavMesh::Build(navtest::BlockAndIsland()));
    const engine::Vector3 from{-10, 0, 0.5f}, to{10, 0, -0.5f};
    const float planned = engine::NavMesh::CalculatePath(from, to).Length();
    std::vector<unsigned char> bytes = engine::NavMesh::Save();
    ASSERT_FALSE(bytes.empty());

    // Clearing first ensures that the path measured after loading comes from the saved bytes and
    // not from the mesh still in place.
    engine::NavMesh::Clear();
    ASSERT_FALSE(engine::NavMesh::IsBuilt());
    ASSERT_TRUE(engine::NavMesh::Load(bytes));
    EXPECT_NEAR(engine::NavMesh::CalculatePath(from, to).Length(), planned, 1e-4f);
    EXPECT_EQ(engine::NavMesh::Save(), bytes);

    struct Damage {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 10);
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    std::vector<unsigned char> wrongMagic = bytes;
    // Flipping all bits of the first byte guarantees that it differs from the original, whatever
    // its value.
    wrongMagic[0] ^= 0xff;
    const Damage cases[] = {
        {"empty", {}}, {"cut short", cut}, {"trailing byte", longer}, {"other format", wrongMagic}};
    for (const auto& c : cases) {
        // The cases expect the same message, so an entry left from an earlier one would hide a
        // load that failed silently.
        engine::Log::Clear();
        EXPECT_FALSE(engine::NavMesh::Load(c.bytes)) << c.what;
        EXPECT_FALSE(engine::NavMesh::IsBuilt()) << c.what;
        EXPECT_TRUE(engine::Log::Contains("NavMesh: the saved mesh")) << c.what;
        // Puts a good mesh back, so the next case shows that a refused load also discards the mesh
        // already there.
        ASSERT_TRUE(engine::NavMesh::Load(bytes));
    }
}

}  // namespace
