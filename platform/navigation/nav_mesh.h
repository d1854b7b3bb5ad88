#pragma once
// The World's one nav mesh: baking it from level geometry and asking it for points and paths.
// Queries on a World without a mesh (or after a failed build) find nothing.

#include <optional>
#include <vector>

#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_build_source.h"
#include "platform/navigation/nav_mesh_path.h"

namespace engine {

class NavMesh {
public:
    // Replaces the World's mesh; false (logged) when nothing walkable came out. Agents are
    // put back on the new mesh where they stand and find their paths again.
    static bool Build(const std::vector<NavMeshBuildSource>& sources,
                      const NavMeshBuildSettings& settings = {});
    // Builds from every active, enabled NavMeshSource in the loaded scenes.
    static bool BuildFromScene(const NavMeshBuildSettings& settings = {});
    // The World's mesh as bytes for a cache; empty without a mesh.
    static std::vector<unsigned char> Save();
    // Replaces the World's mesh with one saved by Save, baked with `settings`; false (logged)
    // when the bytes are not a whole saved mesh, and the World's mesh is then cleared.
    static bool Load(const std::vector<unsigned char>& bytes, const NavMeshBuildSettings& settings = {});
    static void Clear();
    static bool IsBuilt();

    // The nearest point of the mesh within maxDistance of `point`.
    static std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);
    // A path from a point on the mesh towards `to`; Invalid when `from` is off the mesh or
    // `to` is not within a few metres of it.
    static NavMeshPath CalculatePath(Vector3 from, Vector3 to);
    // A random point of the mesh within `radius` of `center` (measured across the ground),
    // reachable from the mesh point nearest the centre; drawn from engine::Random.
    static std::optional<Vector3> RandomPoint(Vector3 center, float radius);
};

}  // namespace engine
