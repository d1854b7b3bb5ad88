#pragma once
// A static triangle mesh, for level geometry. Its surface collides, not its inside; a
// dynamic body cannot use it as its shape.

#include <vector>

#include "platform/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Three indices into vertices per triangle. Bad data is logged and leaves no shape.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 Center() const override { return {}; }
    ShapeParams Params() const override { return {static_cast<float>(revision_), 0, 0, 0, 0, 0, 0, 0}; }

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    int revision_ = 0;
};

}  // namespace engine
