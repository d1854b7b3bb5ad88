// Meshes: the built-in shapes are closed the right way round, custom meshes are checked.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "platform/web/image_data.h"

namespace engine {
namespace {

// Checks the geometry of built-in and custom meshes, and how renderers and materials take or
// refuse the data given to them. For each primitive the test measures the bounds against expected
// half extents about the origin, then compares the cross product of every triangle's edges with
// its normals, so winding and normals have to agree. The refusal tests run in a world and clear
// the log before each bad input, because they read the outcome from the log as well as from the
// resulting pointer.
struct Shape {
    PrimitiveType type;
    Vector3 halfExtents;
};

class Primitive : public ::testing::TestWithParam<Shape> {};

TEST_P(Primitive, IsValidFacesOutwardAndFillsItsUnitSize) {
    const Mesh& mesh = Mesh::Primitive(GetParam().type);
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_GT(mesh.TriangleCount(), 0);
    // Normals are looked up by vertex index below, so there must be one for each vertex.
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    // The bounds start inside out, so the first vertex replaces both ends.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vector3 v : mesh.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    Vector3 e = GetParam().halfExtents;
    EXPECT_NEAR(hi.x, e.x, 1e-4f);
    EXPECT_NEAR(lo.x, -e.x, 1e-4f);
    EXPECT_NEAR(hi.y, e.y, 1e-4f);
    EXPECT_NEAR(hi.z, e.z, 1e-4f);
    // Every triangle, seen from the side its normals point to, winds the same way.
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        std::uint32_t a = mesh.triangles[t * 3], b = mesh.triangles[t * 3 + 1], c = mesh.triangles[t * 3 + 2];
        Vector3 face =
            Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // The cross product's length is twice the triangle's area, so a strictly positive result
        // also rules out triangles with no area. Adding the three corner normals suits round
        // shapes, where they differ from each other.
        ASSERT_GT(Vector3::Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0)
            << "triangle " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(Shape{PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},
                                           Shape{PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                                           Shape{PrimitiveType::Capsule, {0.5f, 1, 0.5f}},
                                           Shape{PrimitiveType::Cylinder, {0.5f, 1, 0.5f}},
                                           Shape{PrimitiveType::Plane, {5, 0, 5}},
                                           Shape{PrimitiveType::Quad, {0.5f, 0.5f, 0}}));

TEST(Mesh, TheQuadFacesBackTowardsACameraLookingForward) {
    const Mesh& quad = Mesh::Primitive(PrimitiveType::Quad);
    for (Vector3 n : quad.normals) EXPECT_EQ(n, Vector3::Back());
    const Mesh& box = Mesh::Primitive(PrimitiveType::Box);
    // The outward face normal of every box triangle points away from the centre.
    for (int t = 0; t < box.TriangleCount(); ++t) {
        Vector3 a = box.vertices[box.triangles[t * 3]], b = box.vertices[box.triangles[t * 3 + 1]],
                c = box.vertices[box.triangles[t * 3 + 2]];
        // The sum of the corners is three times the triangle's centre, and measured from the
        // middle of the box it points outwards. Only the sign matters, so there is no need to
        // divide, and the stored normals play no part.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c), 0);
    }
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    Mesh tri;
    tri.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // The edges are {0, 1, 0} and {1, 0, 0}, and their cross product is {0, 0, -1}, which is back.
    tri.triangles = {0, 1, 2};
    tri.RecalculateNormals();
    for (Vector3 n : tri.normals) EXPECT_EQ(n, Vector3::Back());
    // Swapping two corners flips the sign. Normals added to the old ones would cancel out to zero,
    // so the second call has to start afresh.
    tri.triangles = {0, 2, 1};
    tri.RecalculateNormals();
    for (Vector3 n : tri.normals) EXPECT_EQ(n, Vector3::Forward());
}

TEST(Mesh, BadCustomMeshesAreRefusedWithALogLine) {
    // An empty uv list is accepted, as in the good row, but a list that is present must not be too
    // short: the last row has 1 entry for 3 vertices.
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<Vector2> uv;
        std::vector<std::uint32_t> triangles;
        bool valid;
    };
    const Case cases[] = {
        {"good", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {0, 1, 2}, true},
        {"index out of range", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {0, 1, 3}, false},
        {"partial triangle", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {0, 1}, false},
        {"short uv", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0}}, {0, 1, 2}, false},
    };
    testing::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = c.vertices;
        mesh->uv = c.uv;
        mesh->triangles = c.triangles;
        EXPECT_EQ(mesh->IsValid(), c.valid);
        auto& r = GameObject::Create("Custom").AddComponent<MeshRenderer>();
        Log::Clear();
        r.SetMesh(mesh);
        // The shape becomes Custom even when the mesh is refused; the renderer then has no mesh
        // and the log says so.
        EXPECT_EQ(r.shape, PrimitiveType::Custom);
        EXPECT_EQ(r.GetMesh() != nullptr, c.valid);
        EXPECT_EQ(Log::Contains("nothing drawn"), !c.valid);
    }
}

TEST(Material, TakesADecodedPictureBottomRowFirstAndRefusesABrokenOne) {
    testing::World world;
    ImageData picture;
    picture.width = 1;
    picture.height = 2;
    picture.rgba = {255, 0, 0, 255, /* bottom: */ 0, 0, 255, 255};  // top row first
    picture.valid = true;
    Material material;
    material.SetTexture(picture, "flag");
    ASSERT_NE(material.texture, nullptr);
    EXPECT_EQ(material.texture->Name(), "flag");
    EXPECT_EQ(material.texture->Height(), 2);
    // Red above blue comes out as blue first, since the two rows swap places while the bytes
    // within a pixel keep their order.
    EXPECT_EQ(material.texture->Pixels(), (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));

    // One by two pixels need 1 * 2 * 4 = 8 bytes. The first row has 4, the second has all 8 and
    // fails by its flag alone, and the third has matching but empty data.
    const ImageData broken[] = {
        {1, 2, {255, 0, 0, 255}, true},                   // too few bytes
        {1, 2, {255, 0, 0, 255, 0, 0, 255, 255}, false},  // did not decode
        {0, 0, {}, true},
    };
    for (const ImageData& bad : broken) {
        Log::Clear();
        material.SetTexture(bad, "bad");
        // A refused picture also drops the texture held before, here the flag in the first round,
        // so no old picture stays on show.
        EXPECT_EQ(material.texture, nullptr);
        EXPECT_TRUE(Log::Contains("no usable pixels"));
    }
}

}  // namespace
}  // namespace engine
