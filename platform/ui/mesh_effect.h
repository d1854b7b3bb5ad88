#pragma once
// A component that changes the vertices of the graphic on its object each time the graphic
// rebuilds its mesh (a gradient, an outline).

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/ui/graphic.h"

namespace engine {

class MeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(std::vector<UiVertex>& vertices) = 0;
};

}  // namespace engine
