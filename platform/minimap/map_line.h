#pragma once
// A line drawn over the map through a list of world points (a flight path, a route). Headless
// it is the list the map's view reads.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class MapLine : public Behaviour {
public:
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    // Out of range is logged and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
