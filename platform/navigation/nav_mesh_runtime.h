#pragma once
// The nav mesh of the running World, its queries, and the crowd that moves the agents on
// it. One exists per World: the frame service that steps the crowd owns it, so it goes
// when the World goes.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_path.h"

namespace engine {

class NavMeshAgent;

namespace detail {

struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct DetourCrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

inline Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}
inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline float GroundDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How every crowd of the engine steers; shared with anything that drives dtCrowd alike.
void ConfigureCrowd(dtCrowd& crowd);
dtCrowdAgentParams CrowdAgentParams(float radius, float height, float speed, float acceleration);
// Detour's random-number callback, drawn from engine::Random: [0, 1).
float DetourRandom();

struct NavMeshHit {
    dtPolyRef ref;
    Vector3 point;
};

class NavMeshRuntime {
public:
    // The runtime of the current World, or null when it has none yet.
    static NavMeshRuntime* Current();
    // Creates it for the current World when needed; null (logged) without a World.
    static NavMeshRuntime* Acquire();

    NavMeshRuntime();
    ~NavMeshRuntime();
    NavMeshRuntime(const NavMeshRuntime&) = delete;
    NavMeshRuntime& operator=(const NavMeshRuntime&) = delete;

    bool Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
    // Takes a mesh made elsewhere (read back from bytes) as the World's mesh.
    bool Adopt(DetourNavMeshPtr mesh, const NavMeshBuildSettings& settings);
    void Clear();
    bool HasMesh() const { return mesh_ != nullptr; }
    const dtNavMesh* Mesh() const { return mesh_.get(); }
    const NavMeshBuildSettings& Settings() const { return settings_; }

    // The nearest point of the mesh inside the box around `point`, by true distance.
    std::optional<NavMeshHit> FindNearest(Vector3 point, Vector3 halfExtents) const;
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    NavMeshPath CalculatePath(Vector3 from, Vector3 to);
    std::optional<Vector3> RandomPoint(Vector3 center, float radius) const;

    // How far a point may be from the mesh and still count as on it.
    Vector3 PlacementExtents() const;
    // Polygons from a start polygon towards `target`, left in Polygons(); `end` is where
    // the path stops.
    NavMeshPathStatus FindPolygonPath(dtPolyRef startRef, Vector3 startPos, Vector3 target, Vector3& end);
    const std::vector<dtPolyRef>& Polygons() const { return polys_; }
    // Length of the straight path along `path`; `last` is its final corner.
    float StraightPathLength(Vector3 start, Vector3 end, const dtPolyRef* path, int count, Vector3& last);

    dtCrowd* Crowd() { return crowd_.get(); }
    dtNavMeshQuery* Query() { return query_.get(); }
    const dtQueryFilter& Filter() const { return filter_; }

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Remakes the crowd with room for twice as many agents.
    void GrowCrowd();

private:
    void Tick();
    // Remakes the crowd (on `mesh` when given) and puts every agent back where it was.
    void RebuildCrowd(DetourNavMeshPtr* mesh, int capacity);

    NavMeshBuildSettings settings_;
    DetourNavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query_;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> crowd_;
    int crowdCapacity_ = 64;
    dtQueryFilter filter_;
    std::vector<NavMeshAgent*> agents_;  // in the order they were enabled
    std::vector<dtPolyRef> polys_;
    std::vector<float> straight_;
};

}  // namespace detail
}  // namespace engine
