/*
 * Forwards the static nav mesh calls to the World's NavMeshRuntime. Build and Load get it through
 * Acquire, the others through Current, and each call checks the pointer, so a query with no
 * runtime gives an empty result.
 */
#include "platform/navigation/nav_mesh.h"

#include "platform/navigation/nav_mesh_runtime.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/runtime/scene.h"

namespace engine {

using detail::NavMeshRuntime;

bool NavMesh::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
    NavMeshRuntime* rt = NavMeshRuntime::Acquire();
    return rt && rt->Build(sources, settings);
}

bool NavMesh::BuildFromScene(const NavMeshBuildSettings& settings) {
    std::vector<NavMeshBuildSource> sources;
    for (NavMeshSource* s : FindAll<NavMeshSource>())
        if (s->Enabled()) sources.push_back(s->WorldSource());
    // An empty list is passed on as well, so a scene with no sources gets its answer from Build
    // like any other.
    return Build(sources, settings);
}

std::vector<unsigned char> NavMesh::Save() {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    // The mesh is checked as well as the runtime, since it is dereferenced here and a runtime may
    // hold none.
    return rt && rt->Mesh() ? NavMeshBuilder::Serialize(*rt->Mesh()) : std::vector<unsigned char>{};
}

bool NavMesh::Load(const std::vector<unsigned char>& bytes, const NavMeshBuildSettings& settings) {
    NavMeshRuntime* rt = NavMeshRuntime::Acquire();
    // The decoded mesh goes straight to Adopt, whose answer is the caller's result; the settings
    // come from the caller and must be those of the bake.
    return rt && rt->Adopt(NavMeshBuilder::Deserialize(bytes), settings);
}

void NavMesh::Clear() {
    if (NavMeshRuntime* rt = NavMeshRuntime::Current()) rt->Clear();
}

bool NavMesh::IsBuilt() {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    return rt && rt->HasMesh();
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    return rt ? rt->SamplePosition(point, maxDistance) : std::nullopt;
}

NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    // With no runtime the caller gets a default-constructed path, not an error.
    return rt ? rt->CalculatePath(from, to) : NavMeshPath{};
}

std::optional<Vector3> NavMesh::RandomPoint(Vector3 center, float radius) {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    return rt ? rt->RandomPoint(center, radius) : std::nullopt;
}

}  // namespace engine
