#include "platform/navigation/nav_mesh_source.h"

#include <cmath>
#include <utility>

namespace engine {

NavMeshBuildSource NavMeshSource::WorldSource() const {
    if (shape == NavMeshBuildSource::Shape::Box) {
        // A mirrored box is the same box.
        Vector3 scale = transform.LossyScale();
        scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        return NavMeshBuildSource::Box(transform.TransformPoint(center), Vector3::Scale(size, scale),
                                       transform.Rotation(), walkable);
    }
    std::vector<Vector3> world;
    world.reserve(vertices.size());
    for (Vector3 v : vertices) world.push_back(transform.TransformPoint(v));
    std::vector<int> order = indices;
    // A mirroring scale turns every triangle over; turn them back so the same faces look up.
    Vector3 s = transform.LossyScale();
    if (s.x * s.y * s.z < 0)
        for (std::size_t i = 0; i + 2 < order.size(); i += 3) std::swap(order[i + 1], order[i + 2]);
    return NavMeshBuildSource::Mesh(std::move(world), std::move(order), walkable);
}

}  // namespace engine
