/*
 * Checks a list of vertices and indices, then copies it into a Bullet triangle mesh whose shape
 * owns the copy. Data that fails a check is logged and gives no shape.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/physics/bullet_convert.h"
#include "platform/runtime/log.h"

namespace engine {

namespace {

// The shape keeps the triangles it indexes: the holder base is built first and freed last.
struct TriangleHolder {
    std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>();
};

class OwnedMeshShape final : private TriangleHolder, public btBvhTriangleMeshShape {
public:
    // Bullet builds its bounding tree in this constructor, so the triangles must have been added
    // before.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : TriangleHolder{std::move(triangles)}, btBvhTriangleMeshShape(TriangleHolder::mesh.get(), true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Params reports just this number, so raising it is what makes the physics world notice the
    // new mesh and rebuild the shape.
    ++revision_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    const std::string where = "MeshCollider on '" + gameObject.name + "'";
    if (triangles_.empty()) {
        Log::Warning(where + " has no triangles");
        return nullptr;
    }
    if (triangles_.size() % 3 != 0) {
        Log::Error(where + " has " + std::to_string(triangles_.size()) + " indices, not a multiple of 3");
        return nullptr;
    }
    auto count = static_cast<int>(vertices_.size());
    // This has to pass before the loop below, whose vertex lookups are unchecked.
    for (int i : triangles_)
        if (i < 0 || i >= count) {
            Log::Error(where + " indexes vertex " + std::to_string(i) + " of " + std::to_string(count));
            return nullptr;
        }
    for (Vector3 v : vertices_)
        if (!bullet::Finite(v)) {
            Log::Error(where + " has a vertex that is not a number");
            return nullptr;
        }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < triangles_.size(); i += 3)
        mesh->addTriangle(bullet::ToBt(vertices_[static_cast<std::size_t>(triangles_[i])]),
                          bullet::ToBt(vertices_[static_cast<std::size_t>(triangles_[i + 1])]),
                          bullet::ToBt(vertices_[static_cast<std::size_t>(triangles_[i + 2])]), false);
    auto shape = std::make_unique<OwnedMeshShape>(std::move(mesh));
    // Setting a scale makes Bullet rebuild the tree, so unit scale skips it. The sign is kept: a
    // mirrored object gets a mirrored mesh.
    if (scale != Vector3::One()) shape->setLocalScaling(bullet::ToBt(scale));
    return shape;
}

}  // namespace engine
