#pragma once
// Bakes level geometry into a Detour nav mesh with Recast: one piece for a small level,
// square tiles for a large one.

#include <memory>
#include <vector>

#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_build_source.h"

class dtNavMesh;

namespace engine {

struct DetourNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

class NavMeshBuilder {
public:
    // Null, with the reason logged, when the sources give nothing to walk on. Malformed
    // sources are logged and left out.
    static DetourNavMeshPtr Build(const std::vector<NavMeshBuildSource>& sources,
                                  const NavMeshBuildSettings& settings);
    // The mesh as bytes (its parameters and every tile), to be kept and read back later.
    static std::vector<unsigned char> Serialize(const dtNavMesh& mesh);
    // Null, with the reason logged, when the bytes are not a whole mesh of this format.
    static DetourNavMeshPtr Deserialize(const std::vector<unsigned char>& bytes);
    // The settings with each out-of-range value logged and replaced by its default.
    static NavMeshBuildSettings Validated(const NavMeshBuildSettings& settings);
};

}  // namespace engine
