/*
 * Generates the built-in shapes and provides the checks and normals for meshes made by hand.
 * Spheres and capsules are revolved from rings of latitude, cylinders are a side strip plus two
 * caps, and the flat shapes are made of rectangles. Build passes the generated shapes through
 * OrientToNormals, so the generators must supply correct normals but need not care about winding.
 * Primitive caches the results for the whole program.
 */
#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The result is not normalized: its length is twice the triangle's area, which the sliver test and
// RecalculateNormals both rely on. The indices must already be in range.
Vector3 FaceNormal(const Mesh& mesh, std::size_t t) {
    const Vector3& a = mesh.vertices[mesh.triangles[t]];
    const Vector3& b = mesh.vertices[mesh.triangles[t + 1]];
    const Vector3& c = mesh.vertices[mesh.triangles[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

// Seen from the front, as the engine is left-handed, Cross(b - a, c - a) points at the
// viewer. Generated surfaces have their vertex normals first, so each triangle is turned to
// agree with them and slivers at the poles are dropped.
void OrientToNormals(Mesh& mesh) {
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.triangles.size());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Vector3 face = FaceNormal(mesh, t);
        if (face.SqrMagnitude() < 1e-12f) continue;
        Vector3 want = mesh.normals[mesh.triangles[t]] + mesh.normals[mesh.triangles[t + 1]] +
                       mesh.normals[mesh.triangles[t + 2]];
        std::uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        // Swapping two corners reverses the winding and so flips the face normal.
        if (Vector3::Dot(face, want) < 0) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    mesh.triangles = std::move(kept);
}

std::uint32_t AddVertex(Mesh& mesh, Vector3 p, Vector3 n, Vector2 uv) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A flat rectangle facing n, spanning centre ± right ± up.
void AddFace(Mesh& mesh, Vector3 centre, Vector3 n, Vector3 up, float halfWidth, float halfHeight) {
    // This must come before up is scaled, or the width would be multiplied by the half height too:
    // 25 instead of 5 for the plane.
    Vector3 right = Vector3::Cross(n, up) * halfWidth;
    up = up * halfHeight;
    std::uint32_t v0 = AddVertex(mesh, centre - right - up, n, {0, 0});
    std::uint32_t v1 = AddVertex(mesh, centre + right - up, n, {1, 0});
    std::uint32_t v2 = AddVertex(mesh, centre - right + up, n, {0, 1});
    std::uint32_t v3 = AddVertex(mesh, centre + right + up, n, {1, 1});
    mesh.triangles.insert(mesh.triangles.end(), {v0, v3, v1, v3, v0, v2});
}

// Each ring needs segments + 1 consecutive vertices, since j + 1 does not wrap round. Every step
// adds one four-sided patch as two triangles; where a ring shrinks to a pole, one of the two has
// no area and is dropped later.
void Connect(Mesh& mesh, std::uint32_t ringA, std::uint32_t ringB, int segments) {
    for (int j = 0; j < segments; ++j) {
        std::uint32_t a = ringA + j, b = ringA + j + 1, c = ringB + j, d = ringB + j + 1;
        mesh.triangles.insert(mesh.triangles.end(), {a, b, d, a, d, c});
    }
}

constexpr int kSegments = 24;
constexpr int kRings = 12;  // even, so a capsule splits at its equator

// Rings of latitude (polar angle, height offset) around the Y axis, radius 0.5.
template <std::size_t N>
Mesh Revolve(const std::array<std::pair<float, float>, N>& rings) {
    Mesh mesh;
    for (std::size_t i = 0; i < N; ++i) {
        auto [theta, offset] = rings[i];
        // The last vertex repeats the position of the first, so the texture can run from u = 0 to
        // u = 1 without jumping back across the final segment.
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
            // Theta 0 points up and pi points down; phi starts at +Z and turns towards +X. On a
            // sphere of radius 0.5 the normal is also twice the offset from its centre.
            Vector3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            AddVertex(mesh, n * 0.5f + Vector3{0, offset, 0}, n,
                      {static_cast<float>(j) / kSegments, 1 - static_cast<float>(i) / (N - 1)});
        }
    }
    for (std::size_t i = 0; i + 1 < N; ++i)
        Connect(mesh, static_cast<std::uint32_t>(i * (kSegments + 1)),
                static_cast<std::uint32_t>((i + 1) * (kSegments + 1)), kSegments);
    return mesh;
}

Mesh Box() {
    Mesh mesh;
    const Vector3 normals[] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                               Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
    for (Vector3 n : normals) {
        // The up vector must not be parallel to the normal, or the cross product in AddFace would
        // be zero and the face would collapse.
        Vector3 up = std::fabs(n.y) > 0.5f ? Vector3::Forward() : Vector3::Up();
        AddFace(mesh, n * 0.5f, n, up, 0.5f, 0.5f);
    }
    return mesh;
}

Mesh Sphere() {
    std::array<std::pair<float, float>, kRings + 1> rings;
    for (int i = 0; i <= kRings; ++i) rings[i] = {Mathf::PI * static_cast<float>(i) / kRings, 0.0f};
    return Revolve(rings);
}

Mesh Capsule() {
    // The equator ring twice: once for each half-sphere, with the straight side between them.
    std::array<std::pair<float, float>, kRings + 2> rings;
    // Shifting the half-spheres by 0.5 puts the poles at y = 1 and y = -1. With 12 rings, i = 6 is
    // written to slot 6 here and to slot 7 below, and Revolve joins those two as the straight
    // side.
    for (int i = 0; i <= kRings / 2; ++i) rings[i] = {Mathf::PI * static_cast<float>(i) / kRings, 0.5f};
    for (int i = kRings / 2; i <= kRings; ++i)
        rings[i + 1] = {Mathf::PI * static_cast<float>(i) / kRings, -0.5f};
    return Revolve(rings);
}

Mesh Cylinder() {
    Mesh mesh;
    for (float y : {1.0f, -1.0f})
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
            Vector3 n{std::sin(phi), 0, std::cos(phi)};
            AddVertex(mesh, n * 0.5f + Vector3{0, y, 0}, n,
                      {static_cast<float>(j) / kSegments, y > 0 ? 1.0f : 0.0f});
        }
    Connect(mesh, 0, kSegments + 1, kSegments);
    // The caps get vertices of their own because their normals point along Y while the side's
    // point outwards; sharing them would blur the shading at the rim.
    for (float y : {1.0f, -1.0f}) {
        Vector3 n{0, y, 0};
        std::uint32_t centre = AddVertex(mesh, {0, y, 0}, n, {0.5f, 0.5f});
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
            AddVertex(mesh, {std::sin(phi) * 0.5f, y, std::cos(phi) * 0.5f}, n,
                      {0.5f + std::sin(phi) * 0.5f, 0.5f + std::cos(phi) * 0.5f});
        }
        for (int j = 0; j < kSegments; ++j)
            mesh.triangles.insert(mesh.triangles.end(), {centre, centre + 1 + j, centre + 2 + j});
    }
    return mesh;
}

Mesh Build(PrimitiveType type) {
    Mesh mesh;
    switch (type) {
        case PrimitiveType::Box:
            mesh = Box();
            break;
        case PrimitiveType::Sphere:
            mesh = Sphere();
            break;
        case PrimitiveType::Capsule:
            mesh = Capsule();
            break;
        case PrimitiveType::Cylinder:
            mesh = Cylinder();
            break;
        case PrimitiveType::Plane:
            AddFace(mesh, {}, Vector3::Up(), Vector3::Forward(), 5, 5);
            break;
        case PrimitiveType::Quad:
            AddFace(mesh, {}, Vector3::Back(), Vector3::Up(), 0.5f, 0.5f);
            break;
        // Returns early with the empty mesh, which has nothing to orient.
        case PrimitiveType::Custom:
            return mesh;
    }
    OrientToNormals(mesh);
    return mesh;
}

}  // namespace

void Mesh::RecalculateNormals() {
    // Resizing before the validity check means an old array of the wrong length cannot fail it. If
    // the indices or uv are bad, the normals stay zero.
    normals.assign(vertices.size(), Vector3{});
    if (!IsValid()) return;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vector3 face = FaceNormal(*this, t);
        // Longer face vectors weigh more, so a triangle of area 2 counts twice as much as one of
        // area 1. Faces blend only where they share a vertex index; duplicated vertices keep a
        // hard edge.
        for (int k = 0; k < 3; ++k) normals[triangles[t + k]] += face;
    }
    for (Vector3& n : normals) n = n.Normalized();
}

// An empty mesh passes. Positions are not examined, so triangles without area pass as well.
bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    for (std::uint32_t i : triangles)
        if (i >= vertices.size()) return false;
    return true;
}

const Mesh& Mesh::Primitive(PrimitiveType type) {
    // All shapes are built on the first call, and the returned references stay valid until the
    // program exits. The size 7 must match the enum, Custom included, because its values index the
    // array.
    static const std::array<Mesh, 7> shapes = [] {
        std::array<Mesh, 7> all;
        for (int i = 0; i < 7; ++i) all[i] = Build(static_cast<PrimitiveType>(i));
        return all;
    }();
    return shapes[static_cast<std::size_t>(type)];
}

}  // namespace engine
