#pragma once
// A vertical two-colour gradient over the UI graphic on its object: bottomColor at the lowest
// vertex, topColor at the highest. A flat graphic shows bottomColor.

#include "platform/runtime/math.h"
#include "platform/ui/mesh_effect.h"

class Gradient : public engine::MeshEffect {
public:
    engine::Color topColor = engine::Color::White();
    engine::Color bottomColor = engine::Color::Black();

    void ModifyMesh(std::vector<engine::UiVertex>& vertices) override;
};
