#pragma once
// Marks an object's box or mesh as level geometry for NavMesh::BuildFromScene, to walk on
// or to walk around. Given in the object's own space.

#include <vector>

#include "platform/navigation/nav_mesh_build_source.h"
#include "platform/runtime/game_object.h"

namespace engine {

class NavMeshSource : public Behaviour {
public:
    NavMeshBuildSource::Shape shape = NavMeshBuildSource::Shape::Box;
    bool walkable = true;
    Vector3 center;                 // box
    Vector3 size = Vector3::One();  // box
    std::vector<Vector3> vertices;  // mesh
    std::vector<int> indices;       // mesh

    // The geometry placed in the world by the object's transform.
    NavMeshBuildSource WorldSource() const;
};

}  // namespace engine
