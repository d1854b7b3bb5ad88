/*
 * Chooses between a shared primitive and the component's own mesh, and registers the component for
 * drawing while it is enabled.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/render_registry.h"
#include "platform/runtime/log.h"

namespace engine {

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    // The mesh is checked only at this call; later edits through the shared pointer are not
    // checked again.
    if (mesh && !mesh->IsValid()) {
        Log::Error("MeshRenderer '" + gameObject.name + "': the mesh has indices out of range or " +
                   "arrays of the wrong length; nothing drawn");
        mesh.reset();
    } else if (!mesh) {
        Log::Error("MeshRenderer '" + gameObject.name + "': no mesh given; nothing drawn");
    }
    mesh_ = std::move(mesh);
    shape = PrimitiveType::Custom;
}

const Mesh& MeshRenderer::DrawnMesh() const {
    // Custom without a mesh falls through to the empty primitive, so nothing is drawn. Setting
    // shape back to a primitive hides the own mesh but keeps it.
    if (shape == PrimitiveType::Custom && mesh_) return *mesh_;
    return Mesh::Primitive(shape);
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().meshes, this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().meshes, this);
}

}  // namespace engine
