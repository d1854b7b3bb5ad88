/*
 * Checks rays, sphere casts and overlap queries against small scenes, mostly laid out along +Z
 * from the origin so that expected distances follow from simple arithmetic. The fixture owns the
 * World; a test builds its colliders in it, calls the static Physics functions and compares the
 * objects found, their order and the hit geometry. New colliders and changes of size, layer or
 * enabled state are expected to show in the next query, while a moved or rescaled transform is
 * queried only after a physics step or SyncTransforms. The last tests cover input that is logged
 * as bad and input that quietly finds nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "tests/platform/physics/physics_scene.h"

using namespace engine;
using physics_test::MakeBox;

namespace {

constexpr int kLayerA = 8;
constexpr int kLayerB = 13;

// Turns a miss into the word "none", so hits and misses can share one table column or one
// comparison. No test object may therefore be named "none".
std::string NameOf(const std::optional<RaycastHit>& hit) {
    return hit ? hit->gameObject->name : std::string("none");
}

// A closed unit cube as a triangle mesh: a ray through it crosses two of its faces.
MeshCollider& MakeMeshCube(std::string name, Vector3 position) {
    auto& go = GameObject::Create(std::move(name));
    go.transform.SetPosition(position);
    auto& mesh = go.AddComponent<MeshCollider>();
    std::vector<Vector3> v;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z, so vertex 5 (binary 101) is (0.5, -0.5,
    // 0.5). The index list below depends on this numbering: its first two triangles, 0 1 3 and 0 3
    // 2, make up the face at z = -0.5.
    for (int i = 0; i < 8; ++i)
        v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    mesh.SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    return mesh;
}

class PhysicsQueries : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so colliders made in one test do not
    // carry over into the next.
    engine::testing::World world;
};

TEST_F(PhysicsQueries, MaskedRayPassesObjectsOnOtherLayersAndStopsAtTheFirstOnTheMask) {
    MakeBox("near A", {0, 0, 5}, Vector3::One(), kLayerA);
    MakeBox("middle B", {0, 0, 10}, Vector3::One(), kLayerB);
    MakeBox("far B", {0, 0, 15}, Vector3::One(), kLayerB);

    // A unit box starts half a unit before its centre, which gives 4.5 for the box at 5 and 9.5
    // for the one at 10. The limit of 9.4 stops 0.1 short of "middle B", and no box is on layer 3.
    struct Case {
        int mask;
        float maxDistance;
        const char* hit;
        float distance;
    } cases[] = {
        {Physics::AllLayers, Physics::Infinity, "near A", 4.5f},
        {1 << kLayerB, Physics::Infinity, "middle B", 9.5f},
        {1 << kLayerA, Physics::Infinity, "near A", 4.5f},
        {(1 << kLayerB) | (1 << 3), 100, "middle B", 9.5f},
        {1 << kLayerB, 9.4f, "none", 0},
        {1 << 3, Physics::Infinity, "none", 0},
        {0, Physics::Infinity, "none", 0},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: distances must still come out in world units, 4.5
        // for "near A" and not 2.25.
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask);
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
        EXPECT_EQ(NameOf(hit), c.hit);
        // The name check has already judged a miss, and an empty optional has no fields to read.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray leaves the origin along +Z, so the z of the hit point equals the distance
        // travelled.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit->collider->gameObject.layer, hit->gameObject->layer);
    }
}

TEST_F(PhysicsQueries, RaycastAllGivesOneHitPerColliderNearestFirst) {
    // Made far to near, so creation order is not the answer.
    MakeMeshCube("mesh", {0, 0, 20});
    MakeBox("far", {0, 0, 12}, Vector3::One(), kLayerB);
    MakeBox("near", {0, 0, 4});
    // Spans x 2.5 to 3.5, so a ray along x = 0 passes it by; it must not appear in the list.
    MakeBox("beside", {3, 0, 8});

    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"near", "far", "mesh"}));
    ASSERT_EQ(hits.size(), 3u);
    // The cube's faces on the ray are at 19.5 and 20.5. Both are crossed, but the collider may
    // appear once only, with the nearer one.
    EXPECT_NEAR(hits[2].distance, 19.5f, 1e-3f) << "the mesh's front face, not its back";

    // Inverting the single bit keeps every layer except that of "far", so the list shrinks from
    // three to two and keeps its order.
    auto masked = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, ~(1 << kLayerB));
    ASSERT_EQ(masked.size(), 2u);
    EXPECT_EQ(masked[0].gameObject->name, "near");
    EXPECT_EQ(masked[1].gameObject->name, "mesh");
}

TEST_F(PhysicsQueries, SphereCastFindsWhatTheRayMissesAndSkipsWhatItStartsIn) {
    // Reaches 1.5 from the origin on each side, so the ray and the 0.5 sphere both begin wholly
    // inside it and must pass out without reporting it.
    MakeBox("around the start", {0, 0, 0}, {3, 3, 3});
    MakeBox("off the line", {0.8f, 0, 10});  // its near edge at x 0.3, z 9.5
    MakeBox("other layer", {0, 0, 7}, Vector3::One(), kLayerA);

    int mask = ~(1 << kLayerA);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, mask)), "none");
    auto hit = Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50, mask);
    ASSERT_EQ(NameOf(hit), "off the line");
    // The sphere meets the edge when its centre is 0.3 to the side and 0.4 in front of it.
    EXPECT_NEAR(hit->distance, 9.1f, 0.05f);
    // The normal points from the edge to the sphere's centre: (0 - 0.3, 9.1 - 9.5) divided by the
    // radius 0.5 gives (-0.6, -0.8).
    EXPECT_NEAR(hit->normal.x, -0.6f, 0.05f);
    EXPECT_NEAR(hit->normal.z, -0.8f, 0.05f);
    EXPECT_NEAR(hit->point.x, 0.3f, 0.05f);
    EXPECT_NEAR(hit->point.z, 9.5f, 0.05f);

    // With the default mask the box at z = 7 counts again and is met first. In the next line the
    // mask is back, but 8.5 units of travel end before the contact at 9.1.
    EXPECT_EQ(NameOf(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50)), "other layer");
    EXPECT_EQ(NameOf(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 8.5f, mask)), "none");
}

TEST_F(PhysicsQueries, OverlapSphereIncludesOrIgnoresTriggersInCreationOrder) {
    // The boxes at distance 1 have their nearest faces 0.5 from the origin. A radius of 1 reaches
    // them, while a radius of 0.4 leaves a gap of 0.1.
    auto& trigger = MakeBox("trigger", {1, 0, 0});
    trigger.isTrigger = true;
    MakeBox("solid", {-1, 0, 0});
    MakeBox("out of reach", {5, 0, 0});
    MakeBox("masked out", {0, 1, 0}, Vector3::One(), kLayerA);

    // Keeps the order of the result, so the comparisons below check creation order as well as
    // membership.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject.name);
        return out;
    };
    int mask = ~(1 << kLayerA);
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, mask, QueryTriggerInteraction::Include)),
              (std::vector<std::string>{"trigger", "solid"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, mask, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"solid"}));
    // Leaving out the last two arguments takes in triggers and the layer that was masked out
    // above.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"trigger", "solid", "masked out"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.4f).empty()) << "touching nothing";
    EXPECT_EQ(names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), (std::vector<std::string>{"out of reach"}))
        << "a sphere inside a box overlaps it";
}

// The height of 4 is measured tip to tip, caps included, so the tips lie 2 from the centre. Along
// X the ray from -10 meets a tip at -2 after 8 units; in the other two directions it meets the
// side at -0.5 after 9.5.
TEST_F(PhysicsQueries, CapsuleHeightCountsItsCapsAlongItsDirection) {
    struct Case {
        int direction;
        float alongX;  // the distance a ray along X meets it from x = -10
    } cases[] = {{0, 8.0f}, {1, 9.5f}, {2, 9.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        auto& go = GameObject::Create("capsule");
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 4;
        capsule.direction = c.direction;
        EXPECT_NEAR(Physics::Raycast({-10, 0, 0}, {1, 0, 0})->distance, c.alongX, 5e-3f);
        Vector3 axis =
            c.direction == 0 ? Vector3::Right() : (c.direction == 1 ? Vector3::Up() : Vector3::Forward());
        // The probe reaches from 1.94 to 1.96, just inside the tip; the one below starts at 2.04,
        // just outside it.
        EXPECT_EQ(Physics::OverlapSphere(axis * 1.95f, 0.01f).size(), 1u)
            << "the cap's tip is 2 from the centre";
        EXPECT_TRUE(Physics::OverlapSphere(axis * 2.05f, 0.01f).empty());
        // The next capsule is made at the same place, and this one would otherwise be counted in
        // its overlap and block its ray.
        go.SetActive(false);
    }
}

TEST_F(PhysicsQueries, RaysIgnoreTriggersWhenAsked) {
    auto& zone = MakeBox("zone", {0, 0, 3});
    zone.isTrigger = true;
    MakeBox("wall", {0, 0, 6});
    // A plain raycast does report triggers; passing through the zone to the wall has to be asked
    // for.
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "zone");
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers,
                                      QueryTriggerInteraction::Ignore)),
              "wall");
}

TEST_F(PhysicsQueries, QueriesSeeATransformMoveAfterTheNextStepOrASync) {
    auto& box = MakeBox("mover", {0, 0, 5});
    // Lets physics take in the box at z = 5, so that the unchanged 4.5 after the move below shows
    // an old pose being used and not a new one.
    physics_test::StepPhysics(world, 1);
    box.transform.SetPosition({0, 0, 8});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f)
        << "still where the last step saw it";
    // Brings the moved pose into the queries without a physics step: the near face is now at 8 -
    // 0.5 = 7.5.
    Physics::SyncTransforms();
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f, 1e-3f);

    box.transform.SetPosition({0, 0, 3});
    physics_test::StepPhysics(world, 1);
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsQueries, ShapeLayerAndEnabledChangesArePickedUp) {
    auto& box = MakeBox("box", {0, 0, 5});
    box.size = {1, 1, 3};  // set after it was enabled, before any step
    // Depth 3 around z = 5 puts the near face at 5 - 1.5 = 3.5, and the query sees it with no step
    // in between.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 3.5f, 1e-3f);

    // Scale multiplies the collider's own size: a depth of 3 * 2 = 6 puts the near face at 5 - 3 =
    // 2.
    box.transform.SetLocalScale({1, 1, 2});
    physics_test::StepPhysics(world, 1);
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.0f, 1e-3f);

    // Layer, enabled and active changes are all followed directly by a query, with no step or
    // sync, so they must take effect at once.
    box.gameObject.layer = kLayerA;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << kLayerB));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << kLayerA));

    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // A collider counts only when it is enabled and its object is active. Enabling it on an
    // inactive object must not bring the shape back; activating the object then does.
    box.gameObject.SetActive(false);
    box.SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "its object is inactive";
    box.gameObject.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueries, HitOnABodysChildNamesTheColliderAndTheBodysTransform) {
    auto& root = GameObject::Create("soldier");
    root.transform.SetPosition({0, 0, 10});
    root.AddComponent<Rigidbody>().isKinematic = true;
    auto& part = MakeBox("head", {0, 0, 10});
    part.transform.SetParent(&root.transform);

    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &part);
    EXPECT_EQ(hit->gameObject, &part.gameObject);
    // The hit's gameObject is the one holding the collider, but its transform is that of the body
    // above it, here two different objects.
    EXPECT_EQ(hit->transform, &root.transform);
    EXPECT_EQ(hit->collider->AttachedRigidbody(), root.GetComponent<Rigidbody>());
}

TEST_F(PhysicsQueries, BadInputLogsAndFindsNothing) {
    MakeBox("box", {0, 0, 5});
    float nan = std::numeric_limits<float>::quiet_NaN();
    Log::Clear();
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Log::Contains("Physics.Raycast"));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, nan}).empty());
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, nan).empty());
    // One line per bad query: NaN in the origin, in the direction, and twice as a radius.
    EXPECT_EQ(Log::Count("not a number"), 4);

    Log::Clear();
    // A zero direction, a negative length and a negative radius are treated as queries that cover
    // nothing, so unlike NaN they leave the log empty.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1.0f).empty());
    EXPECT_TRUE(Log::Lines().empty()) << "an empty query is not an error";
}

TEST_F(PhysicsQueries, BrokenMeshLogsAndHasNoShape) {
    auto& go = GameObject::Create("broken");
    go.transform.SetPosition({0, 0, 5});
    auto& mesh = go.AddComponent<MeshCollider>();
    Log::Clear();
    // Index 7 is beyond the three vertices, so the mesh is refused and the ray goes through where
    // the triangle would be.
    mesh.SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 7});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Log::Contains("indexes vertex 7 of 3"));

    // The same component takes a good mesh after a refused one. The triangle lies in its local z =
    // 0 plane, so the hit is at the object's z of 5.
    mesh.SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});
    physics_test::StepPhysics(world, 1);
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    // The edges 0-1 and 0-2 have a cross product along +Z, away from the ray's start, yet the
    // reported normal is -Z.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << "faces the ray whatever the winding";
}

}  // namespace
