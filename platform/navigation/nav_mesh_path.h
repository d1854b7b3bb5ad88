#pragma once
// A path over the nav mesh: its corners from start to end and whether it gets there.

#include <vector>

#include "platform/runtime/math.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // ends at the destination
    Partial,   // the destination cannot be reached; ends as near to it as the mesh allows
    Invalid,   // no path: the start or the destination is not on the mesh
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    float Length() const {
        float total = 0;
        for (std::size_t i = 1; i < corners.size(); ++i)
            total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

}  // namespace engine
