#pragma once
// One piece of level geometry handed to the nav mesh build, in world space: a box or a
// triangle mesh, either walked on or walked around.

#include <vector>

#include "platform/runtime/math.h"

namespace engine {

struct NavMeshBuildSource {
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Box;
    // An obstacle is never walked on: the mesh around it leaves the agent's radius free.
    bool walkable = true;

    // Box: centre, full size along its own axes, and its rotation.
    Vector3 center;
    Vector3 size = Vector3::One();
    Quaternion rotation;

    // Mesh: triangles are front-facing when their corners run clockwise seen from the
    // front, as everywhere in the engine; only front faces that look up can be walked on.
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    static NavMeshBuildSource Box(Vector3 center, Vector3 size, Quaternion rotation = {},
                                  bool walkable = true) {
        NavMeshBuildSource s;
        s.center = center;
        s.size = size;
        s.rotation = rotation;
        s.walkable = walkable;
        return s;
    }
    static NavMeshBuildSource Mesh(std::vector<Vector3> vertices, std::vector<int> indices,
                                   bool walkable = true) {
        NavMeshBuildSource s;
        s.shape = Shape::Mesh;
        s.vertices = std::move(vertices);
        s.indices = std::move(indices);
        s.walkable = walkable;
        return s;
    }
};

}  // namespace engine
