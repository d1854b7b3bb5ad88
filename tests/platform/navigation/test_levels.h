#pragma once
// Small levels made of boxes and the geometry checks the navigation tests share.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/runtime/game_object.h"

namespace navtest {

using engine::NavMeshBuildSource;
using engine::Vector3;

// A square floor whose top is at y = 0 (or at center.y).
inline NavMeshBuildSource Floor(float size, Vector3 center = {}) {
    return NavMeshBuildSource::Box(center + Vector3{0, -0.5f, 0}, {size, 1, size});
}

// An upright box standing on y = 0 that agents walk around.
inline NavMeshBuildSource Block(Vector3 footCenter, Vector3 size) {
    return NavMeshBuildSource::Box(footCenter + Vector3{0, size.y * 0.5f, 0}, size, {}, false);
}

struct Footprint {
    float minX, maxX, minZ, maxZ;
    static Footprint Of(Vector3 center, Vector3 size, float grow = 0) {
        return {center.x - size.x / 2 - grow, center.x + size.x / 2 + grow, center.z - size.z / 2 - grow,
                center.z + size.z / 2 + grow};
    }
    bool Contains(Vector3 p) const { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ; }
    // Whether the ground segment a-b passes through the rectangle's inside.
    bool Crosses(Vector3 a, Vector3 b) const {
        float t0 = 0, t1 = 1;
        const float d[2] = {b.x - a.x, b.z - a.z}, lo[2] = {minX, minZ}, hi[2] = {maxX, maxZ},
                    o[2] = {a.x, a.z};
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(d[i]) < 1e-9f) {
                if (o[i] <= lo[i] || o[i] >= hi[i]) return false;
                continue;
            }
            float u0 = (lo[i] - o[i]) / d[i], u1 = (hi[i] - o[i]) / d[i];
            t0 = std::max(t0, std::min(u0, u1));
            t1 = std::min(t1, std::max(u0, u1));
        }
        return t1 - t0 > 1e-4f;
    }
};

inline float GroundDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline constexpr Vector3 kBlockSize{4, 3, 4};

// A 30 m floor with a block in its middle and, 15 m off its east edge, an island.
inline std::vector<NavMeshBuildSource> BlockAndIsland() {
    return {Floor(30), Block({}, kBlockSize), Floor(10, {30, 0, 0})};
}

inline bool Settled(const engine::NavMeshAgent& a) {
    return a.Velocity().Magnitude() < 0.01f;
}
// At the end of its path and standing still.
inline bool Arrived(const engine::NavMeshAgent& a) {
    return a.RemainingDistance() < 0.05f && Settled(a);
}

inline engine::NavMeshAgent& SpawnAgent(Vector3 at, const char* name = "agent") {
    auto& go = engine::GameObject::Create(name);
    go.transform.SetPosition(at);
    return go.AddComponent<engine::NavMeshAgent>();
}

}  // namespace navtest
