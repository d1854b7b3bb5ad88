#pragma once
// A line through a list of points (an airplane's route, a laser), of one width and colour,
// in world space or in the object's own space.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class LineRenderer : public Behaviour {
public:
    float width = 0.1f;
    Color color = Color::White();
    bool loop = false;  // closes the line back to its first point
    bool useWorldSpace = true;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // An index outside the points is logged and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& Positions() const { return positions_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
