#pragma once
// Draws a shape at its object's transform: a built-in primitive, or a triangle mesh built in
// code, in one material. Disabling it (a soldier lowering a weapon) hides it.

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/runtime/game_object.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    PrimitiveType shape = PrimitiveType::Box;
    Material material;

    // Draws this mesh instead of a primitive (the shape becomes Custom); null or an invalid
    // mesh is logged and draws nothing.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    // What is drawn now: the own mesh, or the primitive's shared one.
    const Mesh& DrawnMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
