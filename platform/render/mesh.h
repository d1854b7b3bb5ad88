#pragma once
// Triangle data a renderer draws: positions, normals and texture coordinates per vertex and
// three vertex indices per triangle (clockwise seen from the front, as the engine is
// left-handed). Game code builds its own shapes with it; the built-in primitives are meshes
// of the same form, so a backend draws every shape the same way.

#include <cstdint>
#include <vector>

#include "platform/runtime/math.h"

namespace engine {

// The built-in shapes, in the engine's unit sizes: a 1 m cube, a sphere 1 m across, a
// capsule and a cylinder 2 m tall and 1 m across (along Y), a 10 m plane facing up (in XZ),
// a 1 m quad facing -Z (in XY). Custom means the renderer's own mesh.
enum class PrimitiveType : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Custom };

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, or empty until RecalculateNormals
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<std::uint32_t> triangles;

    // Face normals averaged at each vertex.
    void RecalculateNormals();
    // Indices in range, a whole number of triangles, per-vertex arrays of the right length.
    bool IsValid() const;
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // The shared mesh of a built-in shape (Custom gives an empty mesh). Built once.
    static const Mesh& Primitive(PrimitiveType type);
};

}  // namespace engine
